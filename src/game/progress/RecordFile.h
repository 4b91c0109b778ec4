#pragma once
// One save file of the progress store, and what loading it decided about saving over it.
// A file that is there but cannot be read is never replaced in that run (it may hold the
// player's progress); an unparseable one is moved aside; one whose record had to be
// repaired on loading is copied aside before the first save replaces it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rollway {

class RecordFile {
public:
    RecordFile() = default;
    explicit RecordFile(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }

    // The file's text; nothing when there is no file or it cannot be read (logged).
    std::optional<std::string> Read();
    // The text read is not a record: the file is moved aside (logged).
    void SetAsideUnparseable(const std::string& whyNot);
    // The record was taken with these repairs (logged); the text read is kept aside at the
    // first save.
    void Repaired(const std::string& text, const std::vector<std::string>& repairs);
    // Replaces the file with the text, atomically; false (logged) when it was not written.
    bool Save(const std::string& text);

private:
    std::string _path;
    bool _keepAsItIs = false;
    std::optional<std::string> _repairedFrom;
};

}  // namespace rollway
