// Any bytes as a course-name file: names never hold a line end or a comment mark.
#include "memory_file.h"

#include "storage/course_names.h"

using namespace gallopex;
using namespace gallopex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Stream in = read_stream(data, size);
    const CourseFileRead read = read_course_file(in.get());
    for (const std::string& name : read.names)
        expect(name.find_first_of("\r\n#") == std::string::npos);
    expect(size > 0 || read.error.has_value());
    return 0;
}
