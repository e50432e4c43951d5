// Any bytes as a database file. Beyond not crashing: whatever loads must save, and that
// file must load and save again into the same bytes (the writer puts blanks for control
// characters, so no text can start with the line feed of a CR LF).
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
    expect(second == first);
    return 0;
}
