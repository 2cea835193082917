#pragma once
// Imports and exports on a fresh filing database opened as the program's:
// files written into the test's folder, every box answered OK and recorded,
// the status texts recorded in order.

#include "support/FilingFixture.h"

#include "exchange/core/ExportData.h"
#include "exchange/core/ImportData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Texts in failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ovtest {

class ExchangeTest : public FilingDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A location without capacity, ready to be imported into.
    int makeTarget(const QString& name) { return makeLocation(name, 0); }
    QString writeFile(const QString& name, const QByteArray& contents);
    QByteArray readFile(const QString& file) const;

    ov::ImportOutcome importText(int locID, const QString& locName, const QString& file,
                                 const ov::ExchangeProgress& progress = {});
    // Each container of the location in number order:
    // "TextItemID|Status|ItemName|Keywords" (Keywords Null as "<null>").
    QStringList containers(int locID);
    int capacity(int locID);
    // Every row of the tables an import writes, for "nothing changed".
    QStringList everything();

    QStringList boxes() { return prompts->texts(); }
    QStringList statusTexts;
};

} // namespace ovtest
