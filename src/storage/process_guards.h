// What the program and gallopex-cli set up first thing, before they touch any file.
#pragma once

namespace gallopex {

// A write past the file-size limit (ulimit -f) then fails with an error, reported as a
// full disk, instead of SIGXFSZ ending the program with the user's work unsaved and a
// temporary file left behind.
void ignore_file_size_signal();

// Standard input, output and error that were closed at start get /dev/null, opened for
// reading only, in their place: no file the program opens can take their numbers (a
// message meant for the terminal would go into a database being saved), and writing to
// a closed output still fails, as the program must notice.
void reserve_standard_descriptors();

} // namespace gallopex
