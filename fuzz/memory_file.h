// The fuzzer's bytes as a read-only stream, so the readers run exactly as on a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace gallopex::fuzz {

struct Closer {
    void operator()(std::FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
using Stream = std::unique_ptr<std::FILE, Closer>;

inline Stream read_stream(const uint8_t* data, std::size_t size) {
    if (size == 0) // fmemopen refuses an empty buffer
        return Stream(std::fopen("/dev/null", "rb"));
    return Stream(fmemopen(const_cast<uint8_t*>(data), size, "rb"));
}

// A stream collecting what is written to it, and the bytes once it is closed.
class WriteStream {
public:
    WriteStream() : file_(open_memstream(&buffer_, &size_)) {}
    ~WriteStream() {
        close();
        std::free(buffer_);
    }
    std::FILE* file() { return file_; }
    std::string bytes() {
        close();
        return std::string(buffer_, size_);
    }

private:
    void close() {
        if (file_)
            std::fclose(file_);
        file_ = nullptr;
    }
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// A broken expectation is a finding: stop with a crash the fuzzer records.
inline void expect(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace gallopex::fuzz
