// Finding and loading the chart module (see chart_module.h), and the windows' ways into it.
#include "ui/common/chart_module.h"

#include "qt_text/latin1.h"
#include "storage/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>

namespace gallopex::ui {

namespace {

// Tries the file beside the program first, then the module folder one level up; it takes the first
// candidate that exists, exports the entry and returns a module.
const ChartModule* load_chart_module() {
    const QDir program(QCoreApplication::applicationDirPath());
    const QString file = QString::fromLatin1(CHART_MODULE_FILE);
    for (const QString& candidate :
         {program.filePath(file), QDir::cleanPath(program.filePath(
                                      QStringLiteral("../" GALLOPEX_MODULE_DIR "/") + file))}) {
        // Missing candidates are skipped without trying to load them.
        if (!is_regular_file(path_from_qt(candidate)))
            continue;
        // Loaded for good: the chart views it makes live until the program ends.
        QLibrary library(candidate);
        const auto entry =
            reinterpret_cast<GallopexChartModuleEntry>(library.resolve(CHART_MODULE_ENTRY));
        // A file without the entry function, or whose entry returns null, counts as absent, and
        // the next candidate is tried.
        if (entry) {
            if (const ChartModule* module = entry())
                return module;
        }
    }
    return nullptr;
}

} // namespace

const ChartModule* chart_module() {
    // A static local, so the search runs once; a null result is kept too, and a failed load is
    // never tried again.
    static const ChartModule* const module = load_chart_module();
    return module;
}

QWidget* make_chart_view(QWidget* parent) {
    if (const ChartModule* module = chart_module())
        return module->create_view(parent);
    // Without the module, windows get a label in place of the view; the show functions below then
    // do nothing with it.
    auto* missing = new QLabel(QString::fromLatin1("The chart cannot be shown: %1 is missing "
                                                   "from the program's installation.")
                                   .arg(QString::fromLatin1(CHART_MODULE_FILE)),
                               parent);
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    return missing;
}

QChartView* chart_view_of(QWidget* view) {
    const ChartModule* module = chart_module();
    // chart_view is only asked when the module exists, and null comes back otherwise.
    return module ? module->chart_view(view) : nullptr;
}

void show_season_chart(QWidget* view, const SeasonChartData& data) {
    if (const ChartModule* module = chart_module())
        module->show_season(view, data);
}

void show_bank_chart(QWidget* view, const BankChartData& data) {
    if (const ChartModule* module = chart_module())
        module->show_bank(view, data);
}

} // namespace gallopex::ui
