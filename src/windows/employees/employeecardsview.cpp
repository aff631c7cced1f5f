/*
 * Builds the four card pages and runs the rules on them for whichever window owns them. The
 * constructor creates a page and a binder per card, tidies the layouts and connects the boxes. The
 * check methods test one entry, show the refusal and put the cursor back, while applyRules() works
 * out again what is enabled or visible after a change. Boxes are found by name across all the
 * cards, so a control name must be unique among the four. Two flags, checking_ and applying_, stop
 * messages and rule changes from setting off the same handlers again.
 */
#include "windows/employees/employeecardsview.h"

#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ovaft::employees {

namespace {

// The General card holds more loose fields than one column of full-width rows
// can show in the window's height, so it is laid out as the form has it: the
// names, address and dates on the left, two to a line where they belong
// together, each box as wide as its field; the W-2 codes and the gender on the
// right; the foreign address under the dates.
void arrangeGeneralCard(const ui::BuiltCard& card) {
    QWidget* page = card.page;
    // The container for fields outside any frame is a direct child of the page, named
    // cardGeneral_fields here.
    QWidget* loose = page->findChild<QWidget*>(page->objectName() + QStringLiteral("_fields"), Qt::FindDirectChildrenOnly);
    auto* foreign = qobject_cast<QGroupBox*>(card.frames.at(QStringLiteral("Foreign Address")));
    // Tested before anything is deleted, so a page without these parts keeps the layout it was
    // built with.
    if (!loose || !foreign) return;
    // A widget can hold one layout at a time, so the old ones must go before new ones are
    // installed. Deleting a layout leaves its widgets alive with their parents, ready to be placed
    // again.
    delete loose->layout();
    delete foreign->layout();
    delete page->layout();

    const int charWidth = QFontMetrics(page->font()).averageCharWidth();
    // With an average character of 7 pixels, the 4-character suffix box becomes 7 * 4 + 12 = 40
    // wide and the 2-character state list 7 * 2 + 36 = 50. The control must exist, as the pointer
    // is used without a test.
    auto field = [&](const QString& name, int chars) {
        QWidget* w = card.control(name);
        if (qobject_cast<QComboBox*>(w)) w->setFixedWidth(charWidth * chars + 36);  // room for the arrow
        else w->setFixedWidth(charWidth * chars + 12);
        w->setMinimumHeight(w->sizeHint().height());
        return w;
    };
    // Lines of (control, characters) pairs on a grid: the first caption in
    // column 0, the rest of the line beside it. The state list has no caption
    // of its own: it shares "City/State" with the city.
    auto lines = [&](QWidget* owner, std::initializer_list<std::initializer_list<std::pair<const char*, int>>> rows) {
        auto* grid = new QGridLayout(owner);
        // The loose container is no visible frame, so its margins would merely push its boxes out
        // of line; the foreign address frame keeps its own.
        if (owner == loose) grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        int row = 0;
        for (const auto& parts : rows) {
            auto* h = new QHBoxLayout();
            h->setSpacing(6);
            bool first = true;
            for (const auto& [control, chars] : parts) {
                const QString name = QString::fromLatin1(control);
                // A box without a caption label is simply placed after the one before it.
                if (auto* l = owner->findChild<QLabel*>(QStringLiteral("lbl_") + name, Qt::FindDirectChildrenOnly)) {
                    if (first) {
                        grid->addWidget(l, row, 0);
                    } else {
                        h->addSpacing(10);
                        h->addWidget(l);
                    }
                }
                h->addWidget(field(name, chars));
                first = false;
            }
            h->addStretch();
            grid->addLayout(h, row++, 1);
        }
        grid->setColumnStretch(1, 1);
    };
    // The numbers are characters to show, which mostly equal the field widths. The SSN gets 11
    // rather than 9 because 000-00-0000 is 11 long.
    lines(loose, {{{"ioFN", 15}, {"ioMN", 15}},
                  {{"ioLN", 20}, {"ioSUF", 4}},
                  {{"ioSSN", 11}},
                  {{"ioADDR1", 22}},
                  {{"ioSTR", 40}},
                  {{"ioCITY", 25}, {"comboState1", 2}},
                  {{"ioZIP", 5}, {"ioZIP4", 4}, {"ioDEPT_NO", 5}},
                  {{"ioDOH", 8}, {"ioSEPDATE", 8}}});
    lines(foreign, {{{"ioFSTATE", 23}, {"ioFZIP", 15}}, {{"comboFCC", 2}}});

    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    auto* columns = new QHBoxLayout();
    columns->setSpacing(10);
    auto* left = new QVBoxLayout();
    left->setSpacing(6);
    left->addWidget(loose);
    left->addWidget(foreign);
    left->addStretch();
    auto* right = new QVBoxLayout();
    right->setSpacing(6);
    right->addWidget(card.frames.at(QStringLiteral("W2 codes ")));
    right->addWidget(card.frames.at(QStringLiteral("Gender")));
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 0);
    outer->addLayout(columns, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    // There is no Apply button on the new-employee cards, so the pointer can be null.
    if (card.apply) buttons->addWidget(card.apply);
    if (card.next) buttons->addWidget(card.next);
    outer->addLayout(buttons);
}

// The tax cards hold four to six frames each: tighter margins let every box
// keep its full height within the window.
void compactCard(const ui::BuiltCard& card) {
    for (QGroupBox* box : card.page->findChildren<QGroupBox*>()) {
        if (QLayout* l = box->layout()) {
            l->setContentsMargins(8, 3, 8, 3);
            l->setSpacing(3);
        }
    }
    if (QLayout* l = card.page->layout()) {
        l->setContentsMargins(6, 4, 6, 4);
        l->setSpacing(3);
        // An item that holds a widget returns null from layout(), so this touches just the layouts
        // nested directly in the page's own.
        for (int i = 0; i < l->count(); ++i)
            if (QLayout* inner = l->itemAt(i)->layout()) inner->setSpacing(4);
    }
    // With the spacing this tight, a layout could otherwise squeeze the boxes below their natural
    // height.
    for (QWidget* w : card.page->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) w->setMinimumHeight(w->sizeHint().height());
}

}  // namespace

EmployeeCardsView::EmployeeCardsView(QTabWidget* tabs, bool forAdd, QWidget* window)
    : QObject(window), window_(window), forAdd_(forAdd) {
    // Until setAllowed() is called every tax counts as allowed, which diExemptionShown() also
    // relies on.
    allowed_.fill(true);
    for (int i = 0; i < 4; ++i) {
        const ui::CardSpec& spec = employeeCardSpec(static_cast<EmployeeCard>(i), forAdd);
        // The page comes first because the binder is made from it. The loop number serves as enum
        // value, tab position and array index at once.
        cards_[i] = ui::buildCardPage(spec, tabs);
        binders_[i] = std::make_unique<ui::CardBinder>(spec, *cards_[i]);
    }
    arrangeGeneralCard(*cards_[0]);
    for (int i = 1; i < 4; ++i) compactCard(*cards_[i]);
    // The gender choice is a Yes/No pair with new captions: Yes stands for Female and No for Male.
    // gender() and setGender() translate, and must change along with these captions.
    if (auto* pair = qobject_cast<ui::YesNoPair*>(control(QStringLiteral("optGender")))) {
        pair->yesButton()->setText(QStringLiteral("Female"));
        pair->noButton()->setText(QStringLiteral("Male"));
        pair->yesButton()->setObjectName(QStringLiteral("optFemale"));
        pair->noButton()->setObjectName(QStringLiteral("optMale"));
    }

    // Runs a check when the user leaves a box or presses Enter in it. The message of a failed
    // check takes the focus away, which can send editingFinished again; checking_ keeps that from
    // opening a second message.
    auto leave = [this](const QString& name, bool (EmployeeCardsView::*check)()) {
        if (auto* e = qobject_cast<QLineEdit*>(control(name)))
            connect(e, &QLineEdit::editingFinished, this, [this, check] {
                if (!checking_) (this->*check)();
            });
    };
    leave(QStringLiteral("ioLN"), &EmployeeCardsView::checkLastName);
    leave(QStringLiteral("ioSSN"), &EmployeeCardsView::checkSsn);
    leave(QStringLiteral("ioZIP"), &EmployeeCardsView::checkZip);
    leave(QStringLiteral("ioZIP4"), &EmployeeCardsView::checkZip4);
    leave(QStringLiteral("ioSTR"), &EmployeeCardsView::checkStreet);
    // Handled apart from the others because a combo box is no QLineEdit, and it has an inner one
    // only when it is editable. A blank state is not checked.
    if (auto* c = qobject_cast<QComboBox*>(control(QStringLiteral("comboState1"))); c && c->lineEdit())
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (!checking_ && !value(QStringLiteral("comboState1")).trimmed().isEmpty()) checkState();
        });

    const std::pair<const char*, W2List> lists[] = {{"W2_DC_Combo", W2List::DeferredComp},
                                                    {"W2_SDI_Combo", W2List::Sdi},
                                                    {"W2_SUI_Combo", W2List::Sui},
                                                    {"W2_SX1_Combo", W2List::Other}};
    for (const auto& [name, list] : lists) {
        if (auto* c = qobject_cast<QComboBox*>(control(QString::fromLatin1(name)))) {
            // Copied into a plain variable because a structured binding cannot be captured by a
            // lambda in C++17.
            const W2List l = list;
            // activated() is sent for the user's choices and not for setCurrentIndex(), so loading
            // values or resetting a list does not bring the handler back in.
            connect(c, &QComboBox::activated, this, [this, l, c] { onOptionChosen(l, c); });
        }
    }
    auto changed = [this] { applyRules(); };
    for (int t = 0; t < kTaxCount; ++t) connect(taxRow(t), &ui::TaxRow::changed, this, changed);
    if (auto* us = qobject_cast<QCheckBox*>(control(QStringLiteral("chkUSADDR"))))
        connect(us, &QCheckBox::toggled, this, changed);
    // clicked() rather than toggled(), so that the focus moves when the user unticks the box and
    // stays put when code does.
    if (auto* sdi = qobject_cast<QCheckBox*>(control(QStringLiteral("cbSDI_FLG"))))
        connect(sdi, &QCheckBox::clicked, this, [this](bool on) {
            if (!on && diExemptionShown())
                if (QWidget* r = control(QStringLiteral("cbReligious"))) r->setFocus();
        });
}

// The row must exist on its card: callers use the result without testing it.
ui::TaxRow* EmployeeCardsView::taxRow(int tax) const { return card(taxRowCard(tax)).taxRow(taxRowName(tax)); }

// Returns null for a name that is on no card. That is normal for boxes one variant lacks, such as
// ioStateId in the new-employee window.
QWidget* EmployeeCardsView::control(const QString& name) const {
    for (const auto& c : cards_)
        if (QWidget* w = c->control(name)) return w;
    return nullptr;
}

// Each binder knows its own card, so the card holding the control decides which one is asked. An
// unknown name gives an empty string, which a comparison with "Y" treats as unticked.
QString EmployeeCardsView::value(const QString& name) const {
    for (int i = 0; i < 4; ++i)
        if (cards_[i]->control(name)) return binders_[i]->value(name);
    return {};
}

// Whatever the caller passes for tax 1 is overridden, and the rows get the corrected copy, so
// allowed_ and the rows agree.
void EmployeeCardsView::setAllowed(const std::array<bool, kTaxCount>& allowed) {
    allowed_ = allowed;
    allowed_[1] = true;  // federal income tax is always allowed
    for (int t = 0; t < kTaxCount; ++t) taxRow(t)->setAllowed(allowed_[t]);
}

// The exemption question arises for a California employee when disability insurance (tax 5) is
// allowed but "Subject to tax?" is unticked. Ticking it makes this false again.
bool EmployeeCardsView::diExemptionShown() const {
    return taxState_ == QLatin1String("CA") && allowed_[5] && !taxRow(5)->subject();
}

// Changing boxes here can send the same signals that call this method, and applying_ cuts that
// loop. The rows are enforced first because the lines after it read their subject and withheld
// state.
void EmployeeCardsView::applyRules() {
    if (applying_) return;
    applying_ = true;
    for (int t = 0; t < kTaxCount; ++t) taxRow(t)->enforce();
    if (QWidget* tips = control(QStringLiteral("btnTIPS"))) tips->setEnabled(taxRow(1)->subject());
    // The state ID box follows "Tax withheld?" of state income tax (tax 4), and is present in the
    // maintenance variant alone.
    if (QWidget* id = control(QStringLiteral("ioStateId"))) id->setEnabled(taxRow(4)->withheld());
    const bool us = value(QStringLiteral("chkUSADDR")) == QLatin1String("Y");
    // The boxes are disabled but keep their text, so a window that saves a US address has to blank
    // these columns itself.
    for (const char* n : {"ioFSTATE", "ioFZIP", "comboFCC"})
        if (QWidget* w = control(QString::fromLatin1(n))) w->setEnabled(!us);
    if (QWidget* di = card(EmployeeCard::State).frames.at(QStringLiteral("DI Exemption type"))) di->setVisible(diExemptionShown());
    const auto& localFrames = card(EmployeeCard::Local).frames;
    if (auto it = localFrames.find(QStringLiteral("MTA-305 ")); it != localFrames.end()) {
        const bool ny = taxState_ == QLatin1String("NY");
        it->second->setVisible(ny);
        // Outside New York the box is hidden, so it is unticked as well; otherwise a tick nobody
        // can see would be saved. Going back to NY does not restore it.
        if (!ny) qobject_cast<QCheckBox*>(control(QStringLiteral("btnMTATaxed")))->setChecked(false);
    }
    applying_ = false;
}

int EmployeeCardsView::ask(const MessageText& m) const { return ui::message(m.text, m.caption, m.style, window_); }

// checking_ stays set over both the message and the focus change, since either can make another
// box report that editing has finished. Selecting the text lets the user type straight over the
// refused entry.
void EmployeeCardsView::refuse(const QString& name, Msg id) {
    checking_ = true;
    ask(messageText(id));
    if (QWidget* w = control(name)) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    }
    checking_ = false;
}

bool EmployeeCardsView::checkLastName() {
    // The employees:: prefix is needed: the unqualified name would find this member instead of the
    // free function that holds the rule. The comma expression runs refuse() and then returns
    // false.
    if (auto m = employees::checkLastName(value(QStringLiteral("ioLN")))) return refuse(QStringLiteral("ioLN"), *m), false;
    return true;
}

bool EmployeeCardsView::checkSsn() {
    auto* e = qobject_cast<ui::MaskedEdit*>(control(QStringLiteral("ioSSN")));
    if (auto m = employees::checkSsn(e->value())) return refuse(QStringLiteral("ioSSN"), *m), false;
    // Sent on every pass, whether the user left the box or save() called the check, so listeners
    // must cope with repeated signals.
    emit ssnAccepted();
    return true;
}

bool EmployeeCardsView::checkZip() {
    auto* e = qobject_cast<ui::MaskedEdit*>(control(QStringLiteral("ioZIP")));
    const CheckedText c = employees::checkZip(e->value());
    if (c.refusal) return refuse(QStringLiteral("ioZIP"), *c.refusal), false;
    // The checked text goes back into the box, so what is saved later is the form the rule
    // returned, which need not be the one typed.
    e->setValue(c.value);
    return true;
}

bool EmployeeCardsView::checkZip4() {
    auto* e = qobject_cast<ui::MaskedEdit*>(control(QStringLiteral("ioZIP4")));
    const CheckedText c = employees::checkZip4(e->value());
    if (c.refusal) return refuse(QStringLiteral("ioZIP4"), *c.refusal), false;
    e->setValue(c.value);
    return true;
}

// A blank code is handed to the rule like any other; callers that allow a blank test for it before
// calling.
bool EmployeeCardsView::checkState() {
    if (auto m = checkStateCode(value(QStringLiteral("comboState1")))) return refuse(QStringLiteral("comboState1"), *m), false;
    return true;
}

bool EmployeeCardsView::checkForeign() {
    const std::vector<FieldRefusal> problems =
        foreignAddressProblems(value(QStringLiteral("chkUSADDR")) == QLatin1String("Y"), value(QStringLiteral("ioFSTATE")),
                               value(QStringLiteral("ioFZIP")));
    if (problems.empty()) return true;
    // Just the first problem is shown. Its column name leads to the box by adding "io", so FSTATE
    // becomes ioFSTATE.
    return refuse(QStringLiteral("io") + problems.front().column, problems.front().msg), false;
}

// A long street is a question, and Yes accepts it. Either way the cursor returns to the box with
// the excess selected: it starts after the first 22 characters and covers 18 more, which reaches
// the field's full 40.
bool EmployeeCardsView::checkStreet() {
    auto* e = qobject_cast<QLineEdit*>(control(QStringLiteral("ioSTR")));
    if (!streetExceedsW2(e->text())) return true;
    checking_ = true;
    const int a = ask(messageText(Msg::StreetQuestion));
    checking_ = false;
    e->setFocus();
    e->setSelection(22, 18);
    return a == MsgResult::Yes;
}

// Exactly one exemption must be ticked while the question is showing. None gives one message; two,
// such as Voluntary and Religious, give the other and move the focus to the first box.
bool EmployeeCardsView::checkDiExemption() {
    if (!diExemptionShown()) return true;
    int ticked = 0;
    for (const char* n : {"cbVoluntary", "cbReligious", "cbSoleProp", "cbThirdPartySick"})
        ticked += value(QString::fromLatin1(n)) == QLatin1String("Y") ? 1 : 0;
    if (ticked == 0) return ask(messageText(Msg::SelectDiExemption)), false;
    if (ticked > 1) {
        ask(messageText(Msg::SelectOnlyOneDiExemption));
        control(QStringLiteral("cbVoluntary"))->setFocus();
        return false;
    }
    return true;
}

// Empty means that neither button is chosen, which is a different result from "F" or "M" and lets
// the window ask for an answer.
QString EmployeeCardsView::gender() const {
    const QString v = value(QStringLiteral("optGender"));
    return v == QLatin1String("Y") ? QStringLiteral("F") : v == QLatin1String("N") ? QStringLiteral("M") : QString();
}

// Anything but "F" or "M", including the blank stored when no gender is kept, sets the pair to the
// empty value.
void EmployeeCardsView::setGender(const QString& sex) {
    auto* pair = qobject_cast<ui::YesNoPair*>(control(QStringLiteral("optGender")));
    pair->setValue(sex == QLatin1String("F") ? QStringLiteral("Y") : sex == QLatin1String("M") ? QStringLiteral("N") : QString());
}

bool EmployeeCardsView::genderShown() const {
    QWidget* f = card(EmployeeCard::General).frames.at(QStringLiteral("Gender"));
    return f->isVisibleTo(window_);
}

void EmployeeCardsView::showGender(bool shown) { card(EmployeeCard::General).frames.at(QStringLiteral("Gender"))->setVisible(shown); }

// The list has already moved to the new choice when this runs, so the positions collected include
// it. On a clash the list just used goes back to its first entry, not to the earlier choice, and
// the other three stay as they are.
void EmployeeCardsView::onOptionChosen(W2List list, QComboBox* combo) {
    auto pos = [this](const char* n) {
        auto* c = qobject_cast<QComboBox*>(control(QString::fromLatin1(n)));
        return c ? c->currentIndex() : 0;
    };
    const W2Choices choices{pos("W2_DC_Combo"), pos("W2_SDI_Combo"), pos("W2_SUI_Combo"), pos("W2_SX1_Combo")};
    if (auto refusal = box14Refusal(list, choices)) {
        combo->setCurrentIndex(0);
        ask(*refusal);
    }
}

}  // namespace ovaft::employees
