/*
 * Supplies the parts that period windows share: control tables for the heading and the progress
 * display, the code that fills them, and the way into the print preview. The tables and the code
 * that looks controls up are tied only by control names, so a name must change in both places.
 * CalculatingDisplay expects begin(), one step() per employee, then end(), and works without a
 * label or a bar.
 */
#include "returns/period/periodwidgets.h"

#include "core/programvalues.h"
#include "printing/previewdialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>

namespace ovaft::period {

using ui::ControlKind;

std::vector<ui::ControlSpec> headingControls(int left, int top) {
    const ui::FontSpec bold{QStringLiteral("MS Sans Serif"), 8.25, true};
    return {
        {QStringLiteral("lblN1"), ControlKind::Label, QStringLiteral("Employer Name"), {left, top, 1320, 255}},
        {QStringLiteral("hdgN1"), ControlKind::Label, QString(), {left + 1380, top, 3480, 255}, {}, bold},
        {QStringLiteral("lblTaxst"), ControlKind::Label, QStringLiteral("Taxing State"), {left + 4920, top, 1020, 255}},
        {QStringLiteral("hdgTaxst"), ControlKind::Label, QString(), {left + 6000, top, 480, 255}, {}, bold},
        {QStringLiteral("lblErEin"), ControlKind::Label, QStringLiteral("EIN"), {left + 6660, top, 480, 255}},
        {QStringLiteral("hdgEIN"), ControlKind::Label, QString(), {left + 7200, top, 1500, 255}, {}, bold},
    };
}

void showHeading(const ui::Controls& controls, const EmployerHeading& heading) {
    controls.get<QLabel>(QStringLiteral("hdgN1"))->setText(heading.name.trimmed());
    controls.get<QLabel>(QStringLiteral("hdgTaxst"))->setText(heading.taxingState.trimmed());
    // The caption changes with the kind of tax ID, so the "EIN" set in the table is only a
    // starting text.
    controls.get<QLabel>(QStringLiteral("lblErEin"))->setText(heading.taxId.label);
    controls.get<QLabel>(QStringLiteral("hdgEIN"))->setText(heading.taxId.text);
}

std::vector<ui::ControlSpec> calculatingControls(const ui::Twips& labelAt, const ui::Twips& barAt, const QString& text) {
    ui::ControlSpec label{QStringLiteral("loading"), ControlKind::Label, text, labelAt};
    label.font = {QStringLiteral("MS Sans Serif"), 9.75, true};
    label.visible = false;
    ui::ControlSpec bar{QStringLiteral("PBar"), ControlKind::Progress, QString(), barAt};
    bar.visible = false;
    return {label, bar};
}

namespace {
// repaint() draws at once, while update() would wait for the event loop, which does not run during
// a long calculation on this thread.
void repaintNow(QWidget* w) {
    if (w && w->isVisible()) w->repaint();
}
}  // namespace

void CalculatingDisplay::showText() {
    if (loading_) {
        loading_->show();
        repaintNow(loading_);
    }
}

void CalculatingDisplay::begin(int count) {
    // A new meter for each run, so a second begin() starts again from 0.
    meter_.emplace(count);
    showText();
    if (bar_) {
        bar_->setRange(0, meter_->maximum());
        bar_->setValue(0);
        bar_->show();
        repaintNow(bar_);
    }
}

void CalculatingDisplay::step() {
    // Before the first begin() there is no scale to move on, so the call does nothing.
    if (!meter_) return;
    const int v = meter_->advance();
    if (bar_) {
        bar_->setValue(v);
        repaintNow(bar_);
    }
}

void CalculatingDisplay::end() {
    if (loading_) loading_->hide();
    if (bar_) bar_->hide();
}

int CalculatingDisplay::value() const { return bar_ ? bar_->value() : 0; }
int CalculatingDisplay::maximum() const { return bar_ ? bar_->maximum() : 0; }

namespace {
// The one hook for the whole program, created empty at first use.
PreviewHook& previewHook() {
    static PreviewHook hook;
    return hook;
}
}  // namespace

PreviewHook setPreviewHook(PreviewHook hook) {
    // The old hook is taken out before the new one goes in, so the caller can put it back later;
    // setting an empty hook brings back the ordinary preview.
    PreviewHook previous = std::move(previewHook());
    previewHook() = std::move(hook);
    return previous;
}

void previewDocument(const printing::Document& doc, QWidget* parent) {
    if (previewHook()) previewHook()(doc, parent);
    else printing::showPreview(doc, parent);
}

QString databaseFile() {
    return databaseLocation();
}

}  // namespace ovaft::period
