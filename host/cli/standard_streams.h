#pragma once

// "-" in place of a file name: standard input or standard output. The audio
// readers and writers seek (a WAV header is completed at the end), so the
// input is first copied from standard input to a temporary file, and the
// output goes to a temporary file that is copied to standard output once it
// is complete. The file type of such a stream comes from --type, as its name
// has no extension.

#include <string>

namespace velmora::host::cli {

inline constexpr char kStandardStream[] = "-";

class StandardStreams {
public:
    StandardStreams() = default;
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
    // Removes the temporary files.
    ~StandardStreams();

    // The file type of a "-" stream: wav (the default), aiff, flac, caf, w64
    // or au; false with a reason for anything else.
    bool SetType(const std::string& type, std::string* error);
    // Replaces a "-" input by a temporary copy of standard input; false with
    // a reason when standard input cannot be read or the copy not written.
    bool StageInput(std::string* path, std::string* error);
    // Replaces a "-" output by a temporary file for Deliver.
    void StageOutput(std::string* path);
    // Copies the finished output to standard output; true when there is none.
    bool Deliver(std::string* error);

    bool WritesStandardOutput() const { return !outputFile_.empty(); }
    // The name to show for path: "-" for the temporary files, else path.
    std::string Shown(const std::string& path) const;

private:
    std::string TemporaryPath(const char* role) const;
    std::string type_ = "wav";
    std::string inputFile_;
    std::string outputFile_;
};

}  // namespace velmora::host::cli
