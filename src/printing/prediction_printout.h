// The printed prediction of the race open in the race editor: a centred title, the race
// details as the editor's fields show them, every runner with its rating in two columns,
// and the ranking with the suggested bet marked.
#pragma once

#include "model/model.h"
#include "platform/page_output.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>

namespace gallopex {

// The race editor's fields as they stand when the user prints, edits not yet stored
// included.
struct PredictionFields {
    std::string meetname;    // the meeting heading
    std::string racetime;    // `racetime`
    std::string tot_runners; // `tot_runners`
    // The number of runners last accepted (`def_tot_runners`): what the runners box
    // returns to when it holds a number the race cannot have.
    std::string def_tot_runners;
    std::string tw_stones;
    std::string tw_pounds;
    std::string tw_kgs;
};

// Draws the whole page and ends the document. The runners are those of the race at
// `insertpos`; the ranking is the model's PredictionList with its suggested bet.
// Printer failures escape as PrinterError.
void print_prediction_page(PageOutput& page, const Model& model, int16_t insertpos,
                           const PredictionFields& fields);

// The "&Print Results" command: the printer dialog, then the page. Cancel prints and
// shows nothing; a failing dialog or printer shows the "Print Error" message.
void print_results(Platform& platform, const Model& model, int16_t insertpos,
                   const PredictionFields& fields);

} // namespace gallopex
