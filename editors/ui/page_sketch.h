#pragma once

#include <QGridLayout>
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/ui/bound_controls.h"
#include "editors/ui/bound_grid.h"

class QToolButton;

namespace panlink {

// The vocabulary a page is declared in: each call makes one bound control with its caption, names it after
// its field (what tests and assistive technology find it by) and places it. Captions come from the map, so
// a control shows its words even in a kind that lacks its field (greyed then).
class PageSketch {
public:
    PageSketch(FieldBinding& binding, BoundPage* page) : binding_(binding), page_(page) {}

    BoundPage* page() const { return page_; }
    FieldBinding& binding() const { return binding_; }
    QString tr(const char* text) const;
    // The caption of a field as the map words it (its row caption where it has one), for any kind.
    QString caption(std::string_view name) const;

    // A box with a grid inside; the returned layout is the box's.
    QGridLayout* box(const QString& title, QGroupBox** made = nullptr);
    // One check box per field, one under the other, in a box of the title (no box for an empty title).
    QGroupBox* checks(const QString& title, const std::vector<std::string>& names);
    BoundCheckBox* check(QGridLayout* layout, int row, const std::string& name, const QString& caption = {});
    // A radio group over a choice field with the map's items.
    BoundRadioGroup* radios(const std::string& name, const QString& title, int columns = 1);
    // A caption, the control and an optional unit, on one row of a grid layout.
    BoundSpinBox* spin(QGridLayout* layout, int row, const QString& caption, const std::string& name,
                       int minimum, int maximum, const QString& unit = {});
    BoundLineEdit* edit(QGridLayout* layout, int row, const QString& caption, const std::string& name);
    BoundComboBox* list(QGridLayout* layout, int row, const QString& caption, const std::string& name);
    // A telephone number of the panel's character set (the larger one while `extended` holds).
    BoundLineEdit* phone(QGridLayout* layout, int row, const QString& caption, const std::string& name,
                         std::function<bool()> extended);
    // A time of day ("!99:99;1;_") and a period of days, hours and minutes in the edition's words.
    BoundLineEdit* time(QGridLayout* layout, int row, const QString& caption, const std::string& name);
    BoundLineEdit* period(QGridLayout* layout, int row, const QString& caption, const std::string& name);
    // A password masked with "*" with its eye button: the clear text shows while the button is held, for a
    // user `mayReveal` lets see it.
    BoundLineEdit* password(QGridLayout* layout, int row, const QString& caption, const std::string& name,
                            std::function<bool()> mayReveal, std::function<void(BoundPage*, std::function<void()>)>
                                                                 followCommands);

    // A grid of bound cells, with its heads; `fit` sizes it to show every cell.
    BoundGrid* grid(const char* objectName, const QStringList& rowHeads, const QStringList& columnHeads);
    // "Korekta zegara": the correction in a spin box with "sek./24h" and the raw byte beside it, read-only.
    BoundSpinBox* clockCorrection(QGridLayout* layout, const std::string& name);
    // A grid of one column of typed cells, one per row head ("Nazwa wejścia" and its names).
    BoundGrid* column(const char* objectName, const QString& head, const QStringList& rowHeads,
                      const std::function<std::string(int row)>& field, const QString& mask);
    // "Nr telefonu do centrali:": the number the modem dials, kept in the data file, not in the image.
    QLineEdit* dialNumber(QGridLayout* layout, int row);
    // "Komunikaty pagerów": the messages `kom1`.. (one row each), shown and typed as letters while "Tekst" is
    // ticked and as digits otherwise, and the "Pager" button that runs `openPager`.
    QGroupBox* pagerMessages(int count, std::function<void()> openPager);
    // A monitoring code cell: typed in capitals through the mask of the code display.
    GridCell codeCell(const std::string& name) const;

private:
    FieldBinding& binding_;
    BoundPage* page_;
};

// A period field shows the unit words of the edition's mask while the map stores the words of the
// edition's codec: the field hands over the digits only, each group before its unit word.
void bindPeriodWords(BoundLineEdit* field, const Workspace& ws, bool withDays);
// The period mask of the edition: "!99 dni 99 godz. 99 min.;0;_".
QString periodMask(const Workspace& ws);

}  // namespace panlink
