/*
 * Starts report jobs and their pages on a PageComposer; the job must begin first, because a page
 * takes its starting X from the left origin set there.
 */
#include "printing/plainreport.h"

namespace ovaft::printing {

void beginPlainReport(PageComposer& composer, const QString& title) {
    composer.beginJob(title);
    composer.setLineStep(kReportLineStep);
    composer.setLeftOrigin(kReportLeftMargin);
}

void beginPlainReportPage(PageComposer& composer, double topInch) {
    composer.beginPage(kDefaultFont, kReportFontSize);
    composer.moveTo(composer.leftOrigin(), topInch);
}

}  // namespace ovaft::printing
