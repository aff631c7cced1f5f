/*
 * Builds one card of the tabbed window from its field specs and moves texts between its controls
 * and maps keyed by column name. The constructor lays out one page, or several inner tabs with
 * shared buttons, and then ties a binder to each built page. Reading and writing go through
 * shownValue and showValue, which hide the differences between control types. After texts are set,
 * the binders are asked to work out the enabling again. The layout helpers find their target by
 * frame caption or control name, so they depend on the names in the specs.
 */
#include "windows/employers/cardpage.h"

#include "ui/masks.h"
#include "ui/taxrow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace ovaft::employers {

// The selected tab stands 2 pixels taller because only the others get a top margin. Colours come
// from the palette, so the tabs follow the system theme.
QString cardTabStyle() {
    return QStringLiteral(
        "QTabBar::tab { padding: 4px 5px; margin-right: 1px; border: 1px solid palette(mid); border-bottom: none; "
        "border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button); } "
        "QTabBar::tab:selected { background: palette(window); } "
        "QTabBar::tab:!selected { margin-top: 2px; }");
}

// The first matching type wins, so a masked box is handled by its mask kind before the general
// line edit test is reached. A null or unknown widget reads as empty text, and a combo box reads
// trimmed and in upper case.
QString shownValue(const QWidget* w) {
    if (!w) return {};
    if (auto* m = qobject_cast<const ui::MaskedEdit*>(w)) {
        switch (m->mask().kind) {
        case ui::MaskKind::Phone:
        case ui::MaskKind::Ein:
        case ui::MaskKind::Ssn:
        case ui::MaskKind::Digits: return m->value();
        default: return m->text();
        }
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const ui::YesNoPair*>(w)) return p->value();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText().trimmed().toUpper();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return {};
}

// Counterpart of shownValue and must use the same split of mask kinds, or a text read from one
// card would not go back the same way. A null or unknown widget is left alone.
void showValue(QWidget* w, const QString& value) {
    if (!w) return;
    if (auto* m = qobject_cast<ui::MaskedEdit*>(w)) {
        switch (m->mask().kind) {
        case ui::MaskKind::Phone:
        case ui::MaskKind::Ein:
        case ui::MaskKind::Ssn:
        case ui::MaskKind::Digits: m->setValue(value); break;
        default: m->setText(value); break;
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(value);
    } else if (auto* p = qobject_cast<ui::YesNoPair*>(w)) {
        p->setValue(value);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // findText matches the whole text and its case. Without a match the index is -1, which
        // clears the selection; an editable box then still shows the text, which has to be set
        // after the index because changing the index resets it.
        const int i = c->findText(value.trimmed());
        c->setCurrentIndex(i);
        if (i < 0 && c->isEditable()) c->setEditText(value.trimmed());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(value);
    }
}

CardPage::CardPage(Card card, CardVariant variant, QTabWidget* tabs) : card_(card), specs_(cardSpecs(card, variant)) {
    // With a single spec the built page is the card itself and brings its own buttons. With
    // several, each spec becomes an inner tab and the buttons are made here once for all of them.
    if (specs_.size() == 1) {
        built_.push_back(ui::buildCardPage(specs_[0], tabs));
        page_ = built_[0]->page;
        apply_ = built_[0]->apply;
        next_ = built_[0]->next;
    } else {
        // Inner tabs, with the card's buttons under them.
        const ui::CardSpec outer = cardSpecs(card, variant).front();
        page_ = new QWidget(tabs);
        page_->setObjectName(QStringLiteral("tabT%1").arg(cardIndex(card)));
        auto* v = new QVBoxLayout(page_);
        inner_ = new QTabWidget(page_);
        inner_->setObjectName(QStringLiteral("EmployeeDefaultTabs"));
        v->addWidget(inner_);
        for (const ui::CardSpec& s : specs_) {
            // The button names are cleared on a copy so the inner pages do not get buttons of
            // their own, while specs_ keeps the full spec for the binders.
            ui::CardSpec plain = s;
            plain.applyButton.clear();
            plain.nextButton.clear();
            built_.push_back(ui::buildCardPage(plain, inner_));
        }
        auto* buttons = new QHBoxLayout();
        buttons->addStretch();
        const int i = cardIndex(card);
        if (variant == CardVariant::Maintenance) {
            apply_ = new QPushButton(QStringLiteral("Apply/Save"), page_);
            apply_->setObjectName(QStringLiteral("cmdT%1Apply").arg(i));
            apply_->setAutoDefault(false);
            buttons->addWidget(apply_);
        }
        next_ = new QPushButton(QStringLiteral("Next tab ->"), page_);
        next_->setObjectName(QStringLiteral("cmdT%1Next").arg(i));
        next_->setAutoDefault(false);
        buttons->addWidget(next_);
        v->addLayout(buttons);
        tabs->addTab(page_, variant == CardVariant::Maintenance ? QStringLiteral("%1 - Employee Settings").arg(i)
                                                                : QStringLiteral("Employee Defaults"));
        (void)outer;
    }
    // specs_ and built_ run in parallel, so binder i joins spec i to page i. This has to wait
    // until all the pages are built.
    for (size_t i = 0; i < specs_.size(); ++i)
        binders_.push_back(std::make_unique<ui::CardBinder>(specs_[i], *built_[i]));

    // These captions must match frames of the card exactly, as addNote throws when one is not
    // found and the card would then fail to construct.
    if (card == Card::EmployeeSettings) {
        addNote(QStringLiteral("Federal Income Tax"), QStringLiteral("lblFitNote"),
                QStringLiteral("Federal Income tax is reported by this product, but it is not calculated. You must "
                               "enter the FIT withheld from each employee when you enter each pay record for the "
                               "employee. "));
        addNote(QStringLiteral("Social Security"), QStringLiteral("lblSstHint"),
                QStringLiteral("[For 2020, Max Wage Base is 137,700 and rate is .062]"));
        addNote(QStringLiteral("Medicare"), QStringLiteral("lblMedHint"),
                QStringLiteral("[For 2020, Rate is .0235 for wages over $200K]"));
        addNote(QStringLiteral("State Income Tax"), QStringLiteral("lblSitNote"),
                QStringLiteral("State Income tax is reported by this product, but it is not calculated. You must "
                               "enter the SIT withheld from each employee when you enter each pay record for the "
                               "employee. "));
        compact();
    }
    if (card == Card::Foreign) wrapCaption(QStringLiteral("US_ADDRESS"));
}

// Searches the built pages in order and returns the first control of that name, or nullptr when no
// page has it.
QWidget* CardPage::control(const QString& name) const {
    for (const auto& b : built_)
        if (QWidget* w = b->control(name)) return w;
    return nullptr;
}

// Fields without a column are left out. If two fields share a column, the later one's text is
// kept, and a field whose control is not found gives an empty text.
CardTexts CardPage::texts() const {
    CardTexts out;
    for (const ui::CardSpec& s : specs_)
        for (const ui::Field& f : s.fields)
            if (!f.column.isEmpty()) out[f.column] = shownValue(control(f.control));
    return out;
}

// Columns absent from `texts` keep what they show, so a partial map changes only its own fields.
// Enabling is worked out once at the end, when all the values are in place.
void CardPage::setTexts(const CardTexts& texts) {
    for (const ui::CardSpec& s : specs_)
        for (const ui::Field& f : s.fields)
            if (!f.column.isEmpty() && texts.contains(f.column)) showValue(control(f.control), texts.value(f.column));
    updateEnabling();
}

void CardPage::setText(const QString& key, const QString& text) {
    showValue(valueControl(key), text);
    updateEnabling();
}

QString CardPage::text(const QString& key) const { return shownValue(valueControl(key)); }

// The control is looked up first so that only a page that holds it is asked to show or hide it.
void CardPage::setFieldVisible(const QString& key, bool visible) {
    for (const auto& b : built_)
        if (b->control(controlName(card_, key))) b->setFieldVisible(controlName(card_, key), visible);
}

void CardPage::updateEnabling() {
    for (const auto& b : binders_) b->updateEnabling();
}

QWidget* CardPage::frame(const QString& caption) const {
    for (const auto& b : built_) {
        auto it = b->frames.find(caption);
        if (it != b->frames.end()) return it->second;
    }
    return nullptr;
}

// Puts a wrapped note in a new row under everything already in the frame. Throws std::logic_error
// when the caption is unknown or the frame has no grid layout.
QLabel* CardPage::addNote(const QString& frameCaption, const QString& name, const QString& text) {
    QWidget* box = frame(frameCaption);
    auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
    if (!grid) throw std::logic_error(("card has no frame " + frameCaption).toStdString());
    auto* note = new QLabel(text, box);
    note->setObjectName(name);
    note->setWordWrap(true);
    // rowCount() is the first row past the existing ones. The note spans the grid's full width but
    // at least 2 columns: a one-column grid gives 2, a four-column grid gives 4.
    grid->addWidget(note, grid->rowCount(), 0, 1, std::max(2, grid->columnCount()));
    return note;
}

// Puts `extra` directly under a frame by swapping the frame for a holder that contains both. It
// expects the page's vertical layout to have the grid of frames as its first item, and throws
// otherwise. It works once per frame, because afterwards the frame's parent is the holder, whose
// first item is no grid.
void CardPage::addBelow(const QString& frameCaption, QWidget* extra) {
    QWidget* box = frame(frameCaption);
    QWidget* page = box ? box->parentWidget() : nullptr;
    auto* outer = page ? qobject_cast<QVBoxLayout*>(page->layout()) : nullptr;
    auto* flow = outer && outer->count() > 0 ? qobject_cast<QGridLayout*>(outer->itemAt(0)->layout()) : nullptr;
    const int index = flow ? flow->indexOf(box) : -1;
    if (index < 0) throw std::logic_error(("card has no frame " + frameCaption).toStdString());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // The cell is read before the frame is removed, since the index means nothing afterwards; the
    // holder then takes over the same cell and spans.
    flow->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    flow->removeWidget(box);
    auto* holder = new QWidget(page);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    box->setParent(holder);
    extra->setParent(holder);
    v->addWidget(box);
    v->addWidget(extra);
    v->addStretch();
    flow->addWidget(holder, row, column, rowSpan, columnSpan, Qt::AlignTop);
    // Giving a widget a new parent hides it in Qt, so both have to be shown again.
    box->show();
    extra->show();
}

// The minimum width of about 30 average characters keeps the wrapped caption from being squeezed
// into a narrow column; at 7 pixels a character that is 210. Nothing happens when no such label
// exists.
void CardPage::wrapCaption(const QString& key) {
    for (const auto& b : built_) {
        if (auto* l = b->page->findChild<QLabel*>(QStringLiteral("lbl_") + controlName(card_, key))) {
            l->setWordWrap(true);
            l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 30);
        }
    }
}

// Tightens margins and spacing from the inside out: the group boxes, each built page with the
// layouts directly inside it, then the outer page. The last step applies only to a card with inner
// tabs, as a single page was already handled in the loop.
void CardPage::compact() {
    for (QGroupBox* box : page_->findChildren<QGroupBox*>()) {
        if (QLayout* l = box->layout()) {
            l->setContentsMargins(8, 3, 8, 3);
            l->setSpacing(3);
        }
    }
    for (const auto& b : built_) {
        if (QLayout* l = b->page->layout()) {
            l->setContentsMargins(6, 4, 6, 2);
            l->setSpacing(3);
            for (int i = 0; i < l->count(); ++i)
                if (QLayout* inner = l->itemAt(i)->layout()) inner->setSpacing(4);
        }
    }
    if (inner_ && page_->layout()) {
        page_->layout()->setContentsMargins(6, 4, 6, 4);
        page_->layout()->setSpacing(4);
    }
}

// Reduces a set of texts to the columns marked for the snapshot, so two sets can be compared
// without the other fields. A column missing from `t` comes out as an empty text and therefore
// equals a blank one.
CardTexts CardPage::comparable(const CardTexts& t) const {
    CardTexts out;
    for (const ui::CardSpec& s : specs_)
        for (const ui::Field& f : s.fields)
            if (!f.column.isEmpty() && f.inSnapshot) out[f.column] = t.value(f.column);
    return out;
}

}  // namespace ovaft::employers
