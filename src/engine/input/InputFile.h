#pragma once
// Reading the file behind an input source (a script, a recording) and handing its text
// to the source's parser, with every error naming the file.
#include <optional>
#include <string>

#include "platform/Files.h"

namespace rollway::input {

// parse(text, error) reads the text; false, with the reason in error, when the file is
// not a regular one, cannot be read or does not parse.
template <class Parse>
bool LoadInputFile(const std::string& path, std::string& error, Parse&& parse) {
    if (std::optional<std::string> why = NotARegularFile(path)) {
        error = path + ": " + *why;
        return false;
    }
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        error = path + ": cannot read the file";
        return false;
    }
    if (!parse(*text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace rollway::input
