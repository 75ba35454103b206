# Writes a file's text into a C++ source as a character array, so that a
# build without a file system of its own (the web page's module) carries it:
#   cmake -DTEXT=IN -DSOURCE=OUT.cpp -DNAME=symbol -P cmake/embed-text.cmake
# gives OUT.cpp with `extern const char symbol[]`, the text and a final 0.
file(READ "${TEXT}" hex HEX)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${SOURCE}.new" "// Made by cmake/embed-text.cmake from ${TEXT}.\nextern const char ${NAME}[];\nconst char ${NAME}[] = {\n${bytes}0};\n")
file(COPY_FILE "${SOURCE}.new" "${SOURCE}" ONLY_IF_DIFFERENT)
file(REMOVE "${SOURCE}.new")
