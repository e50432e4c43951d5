// A printed page as a list of readable entries, for comparing whole pages at once: each
// printed line is its texts run together ("" for an empty line), and every drawing is an
// entry of its own in the order it was drawn ("<rule>", "<box 255,157,111 filled>",
// "<image 618x263>", "<new page>", "<end>").
#pragma once

#include "recording_page_output.h"

#include <string>
#include <vector>

namespace gallopex {

inline std::string colour_text(Rgb colour) {
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue);
}

inline std::vector<std::string> page_script(const RecordingPageOutput& page) {
    using Kind = RecordingPageOutput::Kind;
    std::vector<std::string> script;
    std::string line;
    for (const RecordingPageOutput::Operation& op : page.operations) {
        switch (op.kind) {
        case Kind::Text:
            line += op.text;
            break;
        case Kind::EndLine:
            script.push_back(line);
            line.clear();
            break;
        case Kind::Line: {
            const bool rule = op.x == 100 && op.x2 == page.width - 100 && op.y == op.y2 &&
                              op.colour == Rgb{0, 0, 0};
            script.push_back(rule ? "<rule>" : "<line>");
            break;
        }
        case Kind::Box:
            script.push_back("<box " + colour_text(op.colour) +
                             (op.filled ? " filled>" : " outline>"));
            break;
        case Kind::Image:
            script.push_back("<image " + std::to_string(op.image_width) + "x" +
                             std::to_string(op.image_height) + ">");
            break;
        case Kind::NewPage:
            script.push_back("<new page>");
            break;
        case Kind::EndDocument:
            script.push_back("<end>");
            break;
        }
    }
    if (!line.empty())
        script.push_back(line);
    return script;
}

} // namespace gallopex
