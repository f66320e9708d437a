# SPDX-License-Identifier: Apache-2.0
# The stop-word lists of the Snowball languages other than English, written at configure time
# from Debian's liblingua-stopwords-perl (Lingua::StopWords, Artistic or GPL-1+) into the
# build's data folder as stopwords/<language>.txt, one UTF-8 word a line, and installed with
# the template database. Without the module the lists are left out and those languages stem
# without stop words.
set(TAVOLIN_STOP_WORD_LANGUAGES
  da=danish de=german es=spanish fi=finnish fr=french hu=hungarian id=indonesian it=italian
  nl=dutch no=norwegian pt=portuguese ro=romanian ru=russian sv=swedish)
find_program(PERL_PROGRAM perl)
set(TAVOLIN_STOP_WORD_DIR ${CMAKE_BINARY_DIR}/data/stopwords)
file(MAKE_DIRECTORY ${TAVOLIN_STOP_WORD_DIR})
set(TAVOLIN_STOP_WORD_FILES)
if(PERL_PROGRAM)
  foreach(pair ${TAVOLIN_STOP_WORD_LANGUAGES})
    string(REPLACE "=" ";" parts ${pair})
    list(GET parts 0 code)
    list(GET parts 1 language)
    execute_process(
      COMMAND ${PERL_PROGRAM} -MLingua::StopWords=getStopWords -e
        "binmode STDOUT, ':encoding(UTF-8)'; my $w = getStopWords('${code}', 'UTF-8') or exit 1; print map { \"$_\\n\" } sort keys %$w"
      OUTPUT_FILE ${TAVOLIN_STOP_WORD_DIR}/${language}.txt
      RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0)
      list(APPEND TAVOLIN_STOP_WORD_FILES ${TAVOLIN_STOP_WORD_DIR}/${language}.txt)
    else()
      file(REMOVE ${TAVOLIN_STOP_WORD_DIR}/${language}.txt)
    endif()
  endforeach()
endif()
if(NOT TAVOLIN_STOP_WORD_FILES)
  message(STATUS "Lingua::StopWords not found: no stop-word lists for languages besides English")
endif()
install(FILES ${TAVOLIN_STOP_WORD_FILES} DESTINATION ${TAVOLIN_DATA_INSTALL_DIR}/stopwords)
