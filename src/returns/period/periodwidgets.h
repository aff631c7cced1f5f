// The heading and the "Calculating ..." display the period windows share.
#pragma once

#include "printing/document.h"
#include "returns/period/heading.h"
#include "returns/period/progress.h"
#include "ui/controls.h"

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;

namespace ovaft::period {

// The heading's labels and fields, from their left/top corner: "Employer
// Name" with hdgN1, "Taxing State" with hdgTaxst, lblErEin ("EIN"/"SSN") with
// hdgEIN, in one line.
std::vector<ui::ControlSpec> headingControls(int left = 120, int top = 60);
void showHeading(const ui::Controls& controls, const EmployerHeading& heading);

// "Calculating ..." (loading) and the bar PBar, both hidden until used.
std::vector<ui::ControlSpec> calculatingControls(const ui::Twips& labelAt, const ui::Twips& barAt,
                                                 const QString& text = QStringLiteral("Calculating ..."));

// Shows the text and the bar while employees are worked through; the bar's
// scale and step follow the employee count the window received.
class CalculatingDisplay {
public:
    CalculatingDisplay(QLabel* loading, QProgressBar* bar) : loading_(loading), bar_(bar) {}
    // Only the text (composing a print job).
    void showText();
    // Text and bar, at 0 on the scale for `count` employees.
    void begin(int count);
    // One employee done.
    void step();
    void end();
    int value() const;
    int maximum() const;

private:
    QLabel* loading_;
    QProgressBar* bar_;
    std::optional<ProgressMeter> meter_;
};

// The preview every period report ends a print job in; tests replace it to
// see the composed document instead of a modal preview. Returns the previous hook.
using PreviewHook = std::function<void(const printing::Document&, QWidget* parent)>;
PreviewHook setPreviewHook(PreviewHook hook);
void previewDocument(const printing::Document& doc, QWidget* parent);

// The program's database file in the working folder.
QString databaseFile();

}  // namespace ovaft::period
