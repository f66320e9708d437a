// SPDX-License-Identifier: Apache-2.0
#include "pictures/report_html.h"

#include <QChartView>
#include <charconv>
#include <utility>

#include "pictures/chart_pictures.h"

namespace tav::report_html {

// Builds HTML fragments as strings, which the caller joins into a page. Escape goes through the
// text once, so the ampersands it writes aren't escaped again. Cell and Header insert their text
// as it stands, so a caller escapes it first where needed, while Figure escapes its own caption
// and uses up the chart it is given.
std::string Escape(const std::string& text) {
    std::string s;
    for (char c : text) {
        switch (c) {
            case '&':
                s += "&amp;";
                break;
            case '<':
                s += "&lt;";
                break;
            case '>':
                s += "&gt;";
                break;
            case '"':
                s += "&quot;";
                break;
            case '\'':
                s += "&#39;";
                break;
            default:
                s += c;
        }
    }
    return s;
}

// The exact value for a reader of the file (as the command line's JSON writes it), or nothing.
std::string DataValue(const std::optional<double>& value) {
    if (!value) return "";
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // which fits in 32 characters. It adds no terminating zero, hence the end pointer.
    const auto end = std::to_chars(text, text + sizeof text, *value).ptr;
    return " data-value=\"" + std::string(text, end) + "\"";
}

std::string Cell(const std::string& text, const std::string& cls) {
    return (cls.empty() ? "<td>" : "<td class=\"" + cls + "\">") + text + "</td>";
}

std::string Header(const std::vector<std::string>& names) {
    std::string s = "<tr>";
    for (std::size_t i = 0; i < names.size(); ++i) {
        s += (i == 0 ? "<th class=\"l\">" : "<th>") + names[i] + "</th>";
    }
    return s + "</tr>\n";
}

// The chart as inline SVG; the generator's XML declaration has no place inside HTML.
std::string Figure(NamedChart& c) {
    // Read the title now: the next line moves the chart away.
    const QString caption = c.chart->title();
    auto view = ChartViewAt(std::move(c.chart), kPictureSize);
    std::string svg = ChartSvg(*view, caption).toStdString();
    if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find('\n') + 1);
    return "<figure id=\"chart-" + c.file.toStdString() + "\">\n" + svg + "<figcaption>" +
           Escape(c.name.toStdString()) + "</figcaption>\n</figure>\n";
}

}  // namespace tav::report_html
