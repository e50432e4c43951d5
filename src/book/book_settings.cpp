// The book's settings: the exchange's commission, and how the fair prices judge value and
// stake a bet. Each is a number under its name in the settings table; a name the book does
// not hold takes the program's default.
#include "book/book.h"

#include "book/book_connection.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace gallopex {

namespace {

constexpr const char* COMMISSION_SETTING = "commission";
constexpr const char* VALUE_THRESHOLD_SETTING = "value_threshold";
constexpr const char* KELLY_FRACTION_SETTING = "kelly_fraction";
constexpr const char* BANK_SETTING = "bank";

// The largest threshold and bank the book takes: far beyond any bettor's, short of the
// numbers that stop meaning anything.
constexpr double MOST_VALUE_THRESHOLD = 100; // 10,000 %
constexpr double MOST_BANK = 1e9;            // points

bool valid_threshold(double threshold) {
    return std::isfinite(threshold) && threshold >= 0 && threshold <= MOST_VALUE_THRESHOLD;
}

bool valid_kelly_fraction(double fraction) {
    return std::isfinite(fraction) && fraction > 0 && fraction <= 1;
}

bool valid_bank(double bank) {
    return std::isfinite(bank) && bank > 0 && bank <= MOST_BANK;
}

// What a setting is called in a message, and the default it falls back to.
struct SettingWords {
    const char* what;     // "commission"
    const char* fallback; // "5 %"
};

// The setting `name` into `value` when the book holds a valid one; `value` keeps its default
// when it holds none. A setting that is no valid number is an error saying so, and `value`
// keeps its default.
std::optional<BookError> read_number(Book::Impl& impl, const char* name, bool (*valid)(double),
                                     double& value, SettingWords words) {
    try {
        SQLite::Statement setting(impl.db, "SELECT value FROM settings WHERE name = ?");
        setting.bind(1, name);
        if (!setting.executeStep())
            return std::nullopt;
        const SQLite::Column stored = setting.getColumn(0);
        if ((stored.isInteger() || stored.isFloat()) && valid(stored.getDouble())) {
            value = stored.getDouble();
            return std::nullopt;
        }
        return BookError{"The book \"" + impl.path + "\" keeps a " + words.what + " of \"" +
                         stored.getString() + "\", which is none: Gallopex takes " +
                         words.fallback + " until you set another."};
    } catch (const SQLite::Exception& exception) {
        return impl.failure(exception);
    }
}

// Sets each named number in one transaction.
std::optional<BookError>
write_numbers(Book::Impl& impl, std::initializer_list<std::pair<const char*, double>> numbers) {
    try {
        SQLite::Transaction transaction(impl.db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement setting(impl.db,
                                  "INSERT OR REPLACE INTO settings (name, value) VALUES (?, ?)");
        for (const auto& [name, value] : numbers) {
            setting.bind(1, name);
            setting.bind(2, value);
            setting.exec();
            setting.reset();
        }
        transaction.commit();
    } catch (const SQLite::Exception& exception) {
        return impl.failure(exception);
    }
    return std::nullopt;
}

} // namespace

bool valid_commission(double commission) {
    return std::isfinite(commission) && commission >= 0 && commission < 1;
}

std::optional<BookError> Book::read_commission(double& commission) {
    commission = DEFAULT_COMMISSION;
    return read_number(*impl_, COMMISSION_SETTING, valid_commission, commission,
                       {"commission", "5 %"});
}

std::optional<BookError> Book::set_commission(double commission) {
    if (auto refused = impl_->refuse_writing())
        return refused;
    if (!valid_commission(commission))
        return BookError{"A commission must be from 0 up to 100 %: nothing was changed."};
    return write_numbers(*impl_, {{COMMISSION_SETTING, commission}});
}

std::optional<BookError> Book::read_stake_settings(StakeSettings& settings) {
    settings = StakeSettings{};
    std::optional<BookError> error =
        read_number(*impl_, VALUE_THRESHOLD_SETTING, valid_threshold, settings.value_threshold,
                    {"value threshold", "10 %"});
    std::optional<BookError> more =
        read_number(*impl_, KELLY_FRACTION_SETTING, valid_kelly_fraction, settings.kelly_fraction,
                    {"Kelly fraction", "a quarter"});
    if (!error)
        error = std::move(more);
    more = read_number(*impl_, BANK_SETTING, valid_bank, settings.bank, {"bank", "100 points"});
    if (!error)
        error = std::move(more);
    return error;
}

std::optional<BookError> Book::set_stake_settings(const StakeSettings& settings) {
    if (auto refused = impl_->refuse_writing())
        return refused;
    if (!valid_threshold(settings.value_threshold))
        return BookError{"A value threshold must be from 0 up to 10,000 %: nothing was changed."};
    if (!valid_kelly_fraction(settings.kelly_fraction))
        return BookError{"A Kelly fraction must be above 0 and at most 1 (the full stake): "
                         "nothing was changed."};
    if (!valid_bank(settings.bank))
        return BookError{"A bank must be above 0 and at most 1,000,000,000 points: nothing was "
                         "changed."};
    return write_numbers(*impl_, {{VALUE_THRESHOLD_SETTING, settings.value_threshold},
                                  {KELLY_FRACTION_SETTING, settings.kelly_fraction},
                                  {BANK_SETTING, settings.bank}});
}

} // namespace gallopex
