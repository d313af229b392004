# The catalogue of the program's own words: one .ts file a language in translations/, English
# being the source text. The update (`make translations`) and the check in `make test` read the
# same sources with the same options, so that what the check asks for is what the update adds.
set(TILLVIEW_TS_FILES ${PROJECT_SOURCE_DIR}/translations/tillview_it.ts)

# Every source of src/: Qt's tr() and translate() in the window, OwnWords() and OWN_WORDS() in the
# plain C++ folders (src/words/own_words.h); the window's headers are read for the classes that
# declare tr(). No places in the catalogue, so that a line moved in a
# source changes nothing in it, and no texts the sources no longer say.
set(TILLVIEW_LUPDATE_OPTIONS
    -silent -locations none -no-obsolete -extensions cpp,h -I ${PROJECT_SOURCE_DIR}/src
    -tr-function-alias translate+=OwnWords,QT_TRANSLATE_NOOP+=OWN_WORDS)

# Writes the list of sources lupdate reads (one a line, for its @file argument) to `list_file`;
# a source added later is found when the build looks again.
function(tillview_write_translated_sources list_file)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp
       ${PROJECT_SOURCE_DIR}/src/*.h)
  list(SORT sources)
  list(JOIN sources "\n" lines)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n" @ONLY)
endfunction()
