#include "windows/employers/cardpage.h"

#include "ui/masks.h"
#include "ui/taxrow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ovaft::employers {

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
        const int i = c->findText(value.trimmed());
        c->setCurrentIndex(i);
        if (i < 0 && c->isEditable()) c->setEditText(value.trimmed());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(value);
    }
}

CardPage::CardPage(Card card, CardVariant variant, QTabWidget* tabs) : card_(card), specs_(cardSpecs(card, variant)) {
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
    for (size_t i = 0; i < specs_.size(); ++i)
        binders_.push_back(std::make_unique<ui::CardBinder>(specs_[i], *built_[i]));
}

QWidget* CardPage::control(const QString& name) const {
    for (const auto& b : built_)
        if (QWidget* w = b->control(name)) return w;
    return nullptr;
}

CardTexts CardPage::texts() const {
    CardTexts out;
    for (const ui::CardSpec& s : specs_)
        for (const ui::Field& f : s.fields)
            if (!f.column.isEmpty()) out[f.column] = shownValue(control(f.control));
    return out;
}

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

void CardPage::setFieldVisible(const QString& key, bool visible) {
    for (const auto& b : built_)
        if (b->control(controlName(card_, key))) b->setFieldVisible(controlName(card_, key), visible);
}

void CardPage::updateEnabling() {
    for (const auto& b : binders_) b->updateEnabling();
}

CardTexts CardPage::comparable(const CardTexts& t) const {
    CardTexts out;
    for (const ui::CardSpec& s : specs_)
        for (const ui::Field& f : s.fields)
            if (!f.column.isEmpty() && f.inSnapshot) out[f.column] = t.value(f.column);
    return out;
}

}  // namespace ovaft::employers
