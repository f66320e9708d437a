# SPDX-License-Identifier: Apache-2.0
# Writes the AppStream metainfo from its template: the homepage when the build names a web site,
# and the screenshots scripts/pictures.sh makes (docs/pictures/) under their base address when
# one is known (TAVOLIN_SCREENSHOTS_URL, else the site's "pictures/" folder). The build includes
# it; scripts/test-install.sh runs it alone to validate the form with screenshots:
#   cmake -DMETAINFO_IN=... -DMETAINFO_OUT=... -DTAVOLIN_WEB_SITE=... -DPROJECT_VERSION=... -P
function(tavolin_write_metainfo in out site shots)
  string(REGEX REPLACE "/$" "" site "${site}")
  if(NOT shots AND site)
    set(shots "${site}/pictures")
  endif()
  string(REGEX REPLACE "/$" "" shots "${shots}")
  set(TAVOLIN_METAINFO_WEB "")
  if(site)
    string(APPEND TAVOLIN_METAINFO_WEB "  <url type=\"homepage\">${site}</url>\n")
  endif()
  if(shots)
    string(APPEND TAVOLIN_METAINFO_WEB "  <screenshots>
    <screenshot type=\"default\">
      <caption>The report of a trial run in the main window's pane</caption>
      <image type=\"source\" width=\"1024\" height=\"768\">${shots}/main-window.png</image>
    </screenshot>
    <screenshot>
      <caption>The chart window of the same run: observed against predicted groups</caption>
      <image type=\"source\">${shots}/chart-window.png</image>
    </screenshot>
  </screenshots>
")
  endif()
  configure_file(${in} ${out} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tavolin_write_metainfo("${METAINFO_IN}" "${METAINFO_OUT}" "${TAVOLIN_WEB_SITE}"
    "${TAVOLIN_SCREENSHOTS_URL}")
endif()
