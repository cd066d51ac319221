#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/ui/bound_controls.h"
#include "modules/gsm/ui/gatra_grid.h"

class QGroupBox;
class QLayout;

namespace panlink {

class TFormGatra;

// Builds the pages of the Gatra window for one version from the version's map: a page is a declaration of
// groups of fields and tables of fields by name, and every control takes its kind, its characters and its
// length from the field's descriptor. A field the version does not have is left out, and so is a table
// column none of whose fields it has.
struct GatraPageBuilder {
    TFormGatra& form;
    FieldBinding& binding;
    Workspace& ws;
    std::string version;

    // A table column: its head and the field of each row ("" for none).
    struct Column {
        QString head;
        std::function<std::string(int row)> field;
        int width = 0;  // 0: fitted to the head and the texts
    };

    QString tr(std::string_view text) const;
    bool has(std::string_view name) const { return binding.exists(name); }
    bool hasAny(std::initializer_list<std::string_view> names) const;
    // The field's label as the map words it, without a trailing colon.
    QString label(std::string_view name) const;

    BoundPage* page(const char* objectName);
    // The control a field gets: a check box, a drop-down list, a spin box, a text field that takes only
    // what the module takes, a radio group for the line speed, the modem formats of the module's engine.
    QWidget* control(BoundPage* page, std::string_view name, QWidget* parent);
    // A group of fields, one row each (check boxes across the whole row); null when it has none.
    QGroupBox* group(BoundPage* page, const QString& title, const std::vector<std::string>& names,
                     QWidget* parent, int columns = 1);
    // A table whose cells are the fields of its columns, row by row.
    GatraGrid* table(BoundPage* page, const QString& objectName, const QStringList& rowHeads,
                     std::vector<Column> columns, QWidget* parent);

    // An event the module reports: the field stem of its per-telephone choices ("<codes>_tel<k>"), its SMS
    // text field ("" for none) and its row head.
    struct NotifiedEvent {
        std::string codes;
        std::string text;
        QString row;
    };
    // The inputs' violations and restorations, inputs 1 to 4.
    std::vector<NotifiedEvent> inputEvents() const;
    // The events' table: a column of choices for each of the four telephones and the SMS text.
    GatraGrid* eventTable(BoundPage* page, const std::vector<NotifiedEvent>& events, QWidget* parent);

    QWidget* gatraMainPage();
    QWidget* gatraNotificationPage();
    QWidget* gatraControlPage();
    QWidget* litePage();
    QWidget* liteInputsPage();
};

}  // namespace panlink
