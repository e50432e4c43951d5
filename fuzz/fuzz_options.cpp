// Any bytes as the options file.
#include "memory_file.h"

#include "storage/options_file.h"

using namespace gallopex;
using namespace gallopex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings settings;
    Stream in = read_stream(data, size);
    const OptionsRead read = read_options(in.get(), settings);
    // A refused signature touches nothing.
    if (read.wrong_signature)
        expect(settings.metricset == 0 && settings.datafilename.empty());
    expect(settings.datafilename.find('\r') == std::string::npos);
    return 0;
}
