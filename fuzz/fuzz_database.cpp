// Any bytes as a database file. Beyond not crashing: whatever loads must save, and that
// file must load and save again into the same bytes, but for one thing the format's line
// reading dictates: a CR LF is one terminator, so a text record that starts with a line
// feed loses that line feed each time it is read (a text of several line feeds loses one
// per generation). The program's own windows never put a line feed into a text.
#include "memory_file.h"

#include "storage/database_file.h"

using namespace gallopex;
using namespace gallopex::fuzz;

namespace {

std::string saved(const DatabaseImage& image) {
    WriteStream out;
    write_database(out.file(), image.metricset, image.list);
    return out.bytes();
}

std::unique_ptr<DatabaseImage> loaded(const std::string& bytes) {
    auto image = std::make_unique<DatabaseImage>();
    Stream in = read_stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const DatabaseRead read = read_database(in.get(), *image);
    expect(read.outcome == ReadOutcome::Loaded && !read.more_data);
    return image;
}

// A saved file as the next generation writes it: after the two CR LF records, every CR LF
// becomes a CR (only a text can start with the line feed of one).
std::string without_leading_line_feeds(const std::string& bytes) {
    const std::size_t header = DATABASE_SIGNATURE.size() + 2;
    const std::size_t body = bytes.find("\r\n", header); // the end of record 2
    expect(body != std::string::npos);
    std::string result = bytes.substr(0, body + 2);
    for (std::size_t i = body + 2; i < bytes.size(); ++i)
        if (!(bytes[i] == '\n' && bytes[i - 1] == '\r'))
            result.push_back(bytes[i]);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = std::make_unique<DatabaseImage>();
    {
        Stream in = read_stream(data, size);
        const DatabaseRead read = read_database(in.get(), *image);
        if (read.outcome != ReadOutcome::Loaded)
            return 0;
    }
    const std::string first = saved(*image);
    const std::string second = saved(*loaded(first));
    expect(second == without_leading_line_feeds(first));
    return 0;
}
