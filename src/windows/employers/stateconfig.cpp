/*
 * Shows the switches of one state as yes/no pairs and saves them after a confirmation. The pairs
 * are generated from stateSwitches(), so the window, the reading and the saving share one list.
 * review() loads a state, after which formState_ holds its code and snapshot_ the switches as
 * read; save() writes the shown switches under formState_ and then empties both. An empty
 * formState_ means that no state is loaded, and the settings frame is shown only by a successful
 * review().
 */
#include "windows/employers/stateconfig.h"

#include "ui/messages.h"
#include "ui/taxrow.h"
#include "windows/employers/employer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ovaft::employers {

using ui::ControlKind;

namespace {
// The name under which a pair is registered and later looked up, so every access to a pair has to
// go through it.
QString pairName(const StateSwitch& s) { return QStringLiteral("opt") + s.column; }
}  // namespace

StateConfigWindow::StateConfigWindow(QWidget* parent) : ui::Window(QStringLiteral("STATECONFIG"), parent) {
    setObjectName(QStringLiteral("stateconfig"));
    setWindowTitle(QStringLiteral("State settings regarding deferred compensation"));
    setTwipsSize(9270, 7305);
    // The client is 9150 x 6840 twips (the window less its frame).
    const QString frame = QStringLiteral("fraSettings");
    std::vector<ui::ControlSpec> table = {
        {QStringLiteral("lblIntro"), ControlKind::Label,
         QStringLiteral("The tax settings regarding deferred compensation need to be verified for each state for "
                        "which you expect to prepare filings."),
         {240, 90, 8700, 420}},
        {QStringLiteral("lblChoose"), ControlKind::Label, QStringLiteral("Enter the State Id and press 'review'"),
         {240, 600, 3000, 255}},
        {QStringLiteral("comboTaxst"), ControlKind::Combo, {}, {3300, 560, 900, 315}},
        {QStringLiteral("cmdReview"), ControlKind::Button, QStringLiteral("Review"), {4400, 540, 1200, 360}},
        {frame, ControlKind::Group, QStringLiteral("Taxation settings for Deferred Compensation "), {120, 1000, 8900, 5330}},
        {QStringLiteral("lblDeferred"), ControlKind::Label,
         QStringLiteral("Choose from the column on the left whether non-taxable compensation you enter for a pay period "
                        "is to be automatically added into the Taxable Wage Amount for each of the tax categories listed."),
         {120, 300, 4150, 900}, frame},
        {QStringLiteral("lblReport"), ControlKind::Label,
         QStringLiteral("The options shown below control which columns print on the generic state report (form 9413, "
                        "9414, and/or 9416) for this state, and control the format of the Name field on the report. "
                        "Although you can modify these options, only do so if you have verified that the new choices "
                        "are in accordance with state requirements."),
         {4500, 300, 4300, 1380}, frame},
        {QStringLiteral("cmdUpdate"), ControlKind::Button, QStringLiteral("Save"), {7300, 4780, 1400, 375}, frame},
        {QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {7620, 6400, 1400, 375}},
    };
    // Index 2 is comboTaxst, so this depends on the order of the table above. The combo is
    // editable, which is why chosenState() has to validate typed text.
    table[2].items = stateCodeList();
    table[2].editable = true;
    // Each column counts its own rows, 500 twips apart. The eighth frame on the left starts at
    // 1260 + 500 * 7 = 4760 and ends at 5240, inside the 5330 of fraSettings. The sixth on the
    // right starts at 4200 and ends at 4680, just above cmdUpdate at 4780. Another switch in
    // either column needs a new layout.
    int left = 0, right = 0;
    for (const StateSwitch& s : stateSwitches()) {
        const bool dc = s.deferredCompensation;
        const int x = dc ? 120 : 4500;
        const int y = dc ? 1260 + 500 * left++ : 1700 + 500 * right++;
        table.push_back({QStringLiteral("fra") + s.column, ControlKind::Group, s.caption, {x, y, 3600, 480}, frame});
    }
    build(table);
    // Small frames with the caption on their border, so sixteen lines fit the window.
    setStyleSheet(QStringLiteral("QGroupBox#fraSettings QGroupBox { border: 1px solid palette(mid); border-radius: 2px; "
                                 "margin-top: 7px; } QGroupBox#fraSettings QGroupBox::title { subcontrol-origin: margin; "
                                 "left: 8px; padding: 0 3px; }"));
    // The pairs are made after build() because each one needs its group box as parent. They are
    // not in the control table, so they and their buttons are added to controls() by hand; without
    // that the lookups by pairName() would not find them.
    for (const StateSwitch& s : stateSwitches()) {
        auto* box = control<QGroupBox>(QStringLiteral("fra") + s.column);
        auto* pair = new ui::YesNoPair(pairName(s), box);
        pair->setGeometry(QRect(QPoint(ui::twipsToPixels(1950), ui::twipsToPixels(140)),
                                QSize(ui::twipsToPixels(1600), ui::twipsToPixels(330))));
        controls().add(pair->objectName(), pair);
        controls().add(pair->yesButton()->objectName(), pair->yesButton());
        controls().add(pair->noButton()->objectName(), pair->noButton());
    }
    connect(control<QPushButton>(QStringLiteral("cmdReview")), &QPushButton::clicked, this, [this] { review(); });
    connect(control<QPushButton>(QStringLiteral("cmdUpdate")), &QPushButton::clicked, this, [this] { save(); });
    connect(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { closeWindow(); });
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdCancel")));  // Esc is Exit/Close
    auto* combo = control<QComboBox>(QStringLiteral("comboTaxst"));
    // Picking from the list only validates the code, so a bad one is reported at once. Nothing is
    // loaded until Review is pressed.
    connect(combo, &QComboBox::activated, this, [this](int) { chosenState(); });
}

// Puts the window back to having no state loaded: blank combo, Save disabled and the frame hidden
// until review() succeeds.
void StateConfigWindow::load() {
    setCaptionFromTitle();
    clearPairs();
    snapshot_.clear();
    formState_.clear();
    auto* combo = control<QComboBox>(QStringLiteral("comboTaxst"));
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    control<QPushButton>(QStringLiteral("cmdUpdate"))->setEnabled(false);
    control<QGroupBox>(QStringLiteral("fraSettings"))->hide();
}

void StateConfigWindow::clearPairs() {
    for (const StateSwitch& s : stateSwitches()) controls().get<ui::YesNoPair>(pairName(s))->setYes(false);
}

StateSettings StateConfigWindow::shownSettings() const {
    StateSettings out;
    for (const StateSwitch& s : stateSwitches()) out[s.column] = controls().get<ui::YesNoPair>(pairName(s))->yes();
    return out;
}

// Returns the code in upper case without outer blanks, so " ny" is taken as "NY". For anything
// that is not a state code it shows the message, puts the focus back on the combo and returns
// nullopt.
std::optional<QString> StateConfigWindow::chosenState() {
    auto* combo = control<QComboBox>(QStringLiteral("comboTaxst"));
    QString code = combo->currentText().trimmed().toUpper();
    // With the edit text blank but a list entry still selected, that entry is used.
    if (code.isEmpty() && combo->currentIndex() >= 0) code = combo->itemText(combo->currentIndex());
    if (!isStateCode(code)) {
        say(Msg::StateNotValid, this);
        combo->setFocus();
        return std::nullopt;
    }
    return code;
}

void StateConfigWindow::review() {
    // Hidden first, so each early return below leaves no settings on view; only a completed read
    // shows the frame again.
    control<QGroupBox>(QStringLiteral("fraSettings"))->hide();
    const auto code = chosenState();
    if (!code) return;
    // formState_ is still the previously loaded state here and the pairs still show its switches,
    // so the question has to come before clearPairs(). Reviewing the same state again skips this
    // block and reads its row anew.
    if (*code != formState_) {
        // Only the deferred compensation switches are compared, so a change to the report options
        // alone does not raise the question.
        if (!formState_.isEmpty() && deferredCompensationChanged(snapshot_, shownSettings())) {
            if (say(stateSaveChangesQuestion(formState_), this) == ui::MsgResult::Yes) save();
        }
        clearPairs();
        snapshot_.clear();
    }
    std::optional<StateSettings> settings;
    try {
        data::Database db = data::Database::open(databaseFile());
        settings = readStateSettings(db, *code);
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
        return;
    }
    if (!settings) {
        say(databaseFailed(QStringLiteral("The settings of ") + *code + QStringLiteral(" are not in the database.")), this);
        return;
    }
    control<QGroupBox>(QStringLiteral("fraSettings"))->show();
    // formState_, the pairs and snapshot_ are set together once the row has been read, so the
    // later comparison sets the shown switches against those of the same state.
    formState_ = *code;
    for (const StateSwitch& s : stateSwitches())
        controls().get<ui::YesNoPair>(pairName(s))->setYes(settings->value(s.column));
    snapshot_ = *settings;
    control<QPushButton>(QStringLiteral("cmdUpdate"))->setEnabled(true);
}

// Saves under formState_, not under the combo's text, because review() calls this when the combo
// already names the next state. Returns true only when the row was written.
bool StateConfigWindow::save() {
    const StateSettings now = shownSettings();
    // An overprint stops the save. The form 9413 warning is only shown, and the user can still go
    // on to the confirmation.
    switch (checkReportOptions(now)) {
    case OptionCheck::Overprint: say(Msg::StateOverprint, this); return false;
    case OptionCheck::Form9413Warning: say(Msg::StateForm9413Warning, this); break;
    case OptionCheck::Ok: break;
    }
    if (say(stateUpdateQuestion(formState_), this) != ui::MsgResult::Yes) {
        say(Msg::StateUpdateCancelled, this);
        control<QGroupBox>(QStringLiteral("fraSettings"))->hide();
        return false;
    }
    try {
        data::Database db = data::Database::open(databaseFile());
        // False means that no row matched the state; database errors arrive as DbError instead.
        if (!saveStateSettings(db, formState_, now)) {
            say(databaseFailed(QStringLiteral("The settings of ") + formState_ + QStringLiteral(" are not in the database.")),
                 this);
            return false;
        }
    } catch (const data::DbError& e) {
        say(databaseFailed(e.userText()), this);
        return false;
    }
    // With formState_ empty, the next review() reads its state without asking about unsaved
    // changes.
    clearPairs();
    snapshot_.clear();
    formState_.clear();
    control<QPushButton>(QStringLiteral("cmdUpdate"))->setEnabled(false);
    control<QGroupBox>(QStringLiteral("fraSettings"))->hide();
    return true;
}

}  // namespace ovaft::employers
