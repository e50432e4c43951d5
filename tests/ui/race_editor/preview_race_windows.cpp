// Shows the race editor over the main window, or the horse wizard at one of its steps, on
// the real platform with a sample race card, for looking at them by eye and for the
// screenshots in docs/screenshots:
//   preview_race_windows editor
//   preview_race_windows wizard STEP        (STEP 1..5)
#include "analysis/places.h"
#include "analysis/rating.h"
#include "model/entry_list.h"
#include "model/text.h"
#include "platform_qt/qt_platform.h"
#include "race_entries.h"
#include "ui/main/main_window.h"
#include "ui/race_editor/race_editor.h"
#include "ui/wizards/horse_wizard.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

using namespace gallopex;

namespace {

struct Card {
    const char* name;
    const char* form; // as printed, up to six results
    int age;
    double weight; // pounds
    int betting;
};

// A 14-runner handicap with a top weight of 10 st 0 lb; runner 9 not yet entered.
const Card CARD[] = {
    {"Copper Kettle", "121", 6, 140, 2},
    {"Silver Lining", "3412", 5, 138, 4},
    {"Morning Mist", "1", 7, 136, 1},
    {"Northern Star", "2F31", 4, 135, 5},
    {"Highland Fling", "5567", 9, 134, 9},
    {"Quiet Harbour", "0P", 8, 133, 12},
    {"Tin Soldier", "423", 5, 131, 3},
    {"Blue Heron", "7", 3, 130, 8},
    {nullptr, "", 0, 0, 0},
    {"Rolling Thunder", "11", 6, 128, 6},
    {"Lucky Penny", "98U", 10, 127, 13},
    {"Meadow Lark", "3", 4, 126, 7},
    {"Stone Bridge", "64", 5, 126, 10},
    {"Kings Ransom", "2222", 7, 126, 11},
};

void enter_card(Model& model, int16_t race) {
    for (int16_t slot = 1; slot <= 14; ++slot) {
        const Card& card = CARD[slot - 1];
        if (!card.name)
            continue;
        FormBoxes form;
        const std::string typed = card.form;
        for (size_t k = 0; k < typed.size(); ++k)
            form[k + 1] = std::string(1, typed[k]);
        HorseFinish finish;
        finish.entries = complete_form(form);
        finish.form = form;
        finish.age = num_text(card.age);
        finish.top_weight = "140";
        finish.weight = card.weight;
        finish.betting = num_text(card.betting);
        finish.runners = "14";
        finish.horse_number = num_text(slot);
        Runner& runner = model.list[race].runners[slot];
        runner.name = card.name;
        finish_runner(runner, finish);
    }
    model.list[race].actuals.place = {0, 3, 1, 7, 0};
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString which = arguments.value(1);
    const int step = arguments.value(2, QStringLiteral("1")).toInt();
    if (which != QLatin1String("editor") &&
        (which != QLatin1String("wizard") || step < 1 || step > 5)) {
        QTextStream(stderr) << "usage: preview_race_windows editor | wizard STEP\n";
        return 2;
    }

    QtPlatform platform;
    Model model;
    reset_model(model);
    ui::MainWindow main(model, platform);
    menu_additem(model, main, EntryKind::Meeting, "Ascot", "16 Dec, 2026");
    add_race_entry(model, main, "Ascot", "2:30", 14, 140, "16 Dec, 2026");
    add_race_entry(model, main, "Ascot", "3:05", 9, 147, "16 Dec, 2026");
    enter_card(model, 2);
    main.show();
    main.select_row(2);
    main.set_entry_commands(true);
    main.edit();
    auto* editor = main.findChild<ui::RaceEditor*>();
    if (!editor)
        return 1;

    if (which == QLatin1String("editor")) {
        editor->select_runner(3);
    } else {
        editor->select_runner(10);
        editor->edithorse(10);
        ui::HorseWizard* wizard = editor->horse_wizard();
        for (int s = 1; s < step; ++s)
            wizard->next();
    }
    return application.exec();
}
