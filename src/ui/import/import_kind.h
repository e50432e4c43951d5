// What the File menu imports: race cards, or the actual results of races already entered.
#pragma once

namespace gallopex::ui {

enum class ImportKind { Cards, Results };

} // namespace gallopex::ui
