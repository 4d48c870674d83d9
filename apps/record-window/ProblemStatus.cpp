/*
 * Keeps a status-bar label listing the check problems of the shown record, rechecked whenever that
 * record changes or resets. For fleet files it also reports a duplicate code, which needs every
 * record's code. Closed records give their code from the document's stored bytes, or from the
 * listed codes before any bytes exist; open records give it from their working rows. The file
 * codes and the holders of the current code are cached, and document signals clear those caches
 * only when another record's code or the file itself may have changed.
 */
#include "apps/record-window/ProblemStatus.h"

#include "check/FleetCheck.h"
#include "check/RecordRules.h"
#include "editors/ShownRecord.h"
#include "record/CodePage.h"
#include "record/RecordLayout.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>

namespace {

// Packs the code's bytes into one integer with the first byte lowest, so codes compare as numbers.
// Bytes past kCodeLength are ignored, and a shorter code leaves the high bytes zero; bytes 0x41
// 0x42 give 0x4241.
quint32 keyOf(QByteArrayView code)
{
    quint32 key = 0;
    for (qsizetype k = 0; k < std::min<qsizetype>(code.size(), Record::kCodeLength); ++k)
        key |= quint32(quint8(code[k])) << (8 * k);
    return key;
}

// True when any changed row falls in the code's rows, from kCodeRow up to but not including
// kCodeRow + kCodeLength.
bool touchesCode(const QList<int> &rows)
{
    return std::any_of(rows.begin(), rows.end(), [](int row) {
        return row >= Record::kCodeRow && row < Record::kCodeRow + Record::kCodeLength;
    });
}

} // namespace

ProblemStatus::ProblemStatus(QMainWindow *window, const ShownRecord &record, ListedCodes listedCodes)
    : QObject(window)
    , m_record(record)
    , m_document(record.document())
    , m_listedCodes(std::move(listedCodes))
{
    m_label = new QLabel(window);
    m_label->setObjectName(QStringLiteral("statusProblems"));
    window->statusBar()->addPermanentWidget(m_label);
    connect(&record, &ShownRecord::reset, this, &ProblemStatus::recheck);
    connect(&record, &ShownRecord::rowsChanged, this, &ProblemStatus::recheck);
    // Another record's code may now be, or no longer be, the shown one's.
    connect(&m_document, &Document::rowsChanged, this, [this](int id, const QList<int> &rows) {
        // Edits to the shown record itself arrive through ShownRecord::rowsChanged, where recheck
        // compares its code directly, so only other records clear the holder cache here.
        if (id != m_record.id() && touchesCode(rows)) {
            m_holdersKnown = false;
            recheck();
        }
    });
    connect(&m_document, &Document::recordReset, this, [this](int id) {
        if (id != m_record.id()) {
            m_holdersKnown = false;
            recheck();
        }
    });
    // A file read or newly opened can change every stored code, so both caches are cleared.
    connect(&m_document, &Document::fileRead, this, &ProblemStatus::codesChanged);
    connect(&m_document, &Document::fileOpened, this, &ProblemStatus::codesChanged);
    // The first check runs at once, so the label is right before any signal arrives.
    recheck();
}

void ProblemStatus::codesChanged()
{
    m_fileCodesKnown = false;
    m_holdersKnown = false;
    recheck();
}

const std::vector<quint32> &ProblemStatus::fileCodes() const
{
    // The list is built once into mutable members and reused until codesChanged clears it.
    if (m_fileCodesKnown)
        return m_fileCodes;
    m_fileCodes.clear();
    if (m_document.hasFileBytes()) {
        // Record ids are read from 0 up to the first empty stored view, and each record gives the
        // code slice at kCodeOffset.
        for (int id = 0;; ++id) {
            const QByteArrayView stored = m_document.storedView(id);
            if (stored.isEmpty())
                break;
            m_fileCodes.push_back(keyOf(stored.sliced(Record::kCodeOffset, Record::kCodeLength)));
        }
    } else if (m_listedCodes) {
        // A code the code page cannot encode turns into no bytes, which keyOf makes key 0. If the
        // listed codes are empty too, the cache stays unknown and the next call tries again.
        for (const QString &code : m_listedCodes())
            m_fileCodes.push_back(keyOf(CodePage::encode(code).value_or(QByteArray())));
    }
    // The listed codes serve until the document reads the file; then its bytes do.
    m_fileCodesKnown = m_document.hasFileBytes() || m_fileCodes.size() > 0;
    return m_fileCodes;
}

QList<int> ProblemStatus::sharingCode(quint32 code) const
{
    // Open records show their working code, the others the file's.
    QList<int> holders;
    // Closed records are matched by their file code and open ones by their working rows, so each
    // id is counted once.
    const std::vector<quint32> &codes = fileCodes();
    for (int id = 0; id < int(codes.size()); ++id)
        if (codes[id] == code && !m_document.isOpen(id))
            holders.append(id);
    for (int id : m_document.openRecords())
        if (Check::codeKey(m_document.rowValues(id)) == code)
            holders.append(id);
    // Holders come back sorted, so records 9, 2 and 5 sharing a code give 2, 5, 9.
    std::sort(holders.begin(), holders.end());
    return holders;
}

// A style sheet set again re-polishes the label: only when it changes.
void ProblemStatus::setColour(const QString &styleSheet)
{
    if (m_label->styleSheet() != styleSheet)
        m_label->setStyleSheet(styleSheet);
}

void ProblemStatus::recheck()
{
    m_problems.clear();
    // With no record open, the label and its tooltip are cleared and the problem list stays empty.
    if (!m_record.isOpen()) {
        m_label->clear();
        m_label->setToolTip({});
        return;
    }
    const FieldTable::RowValues rows = m_record.rowValues();
    if (m_document.kind() == FileKind::Fleet) {
        // The holders of the code are looked up again only when a code changed,
        // not on every keystroke of another field.
        const quint32 code = Check::codeKey(rows);
        // The cached holders are reused only for the same code of the same record, and only while
        // no signal has cleared them.
        if (!m_holdersKnown || code != m_holdersCode || m_holdersOf != m_record.id()) {
            m_holders = sharingCode(code);
            m_holdersCode = code;
            m_holdersOf = m_record.id();
            m_holdersKnown = true;
        }
        // A duplicate is reported only when the shown record is itself one of two or more holders.
        if (m_holders.size() >= 2 && m_holders.contains(m_record.id()))
            m_problems.append(Check::duplicateCode(m_record.id(), {m_holders.begin(), m_holders.end()}));
    }
    m_problems += Check::checkRecord(rows, Check::RuleSet::all());

    if (m_problems.isEmpty()) {
        m_label->setText(QStringLiteral("No problems"));
        m_label->setToolTip(QStringLiteral("The check's rules find nothing wrong in this record"));
        setColour({});
        return;
    }
    QStringList rules;
    QStringList lines;
    bool error = false;
    // Each rule is named once in the label, in the order first seen, while the tooltip has one
    // line per problem. Any Error turns the label red.
    for (const Check::Problem &problem : std::as_const(m_problems)) {
        if (!rules.contains(Check::ruleName(problem.rule)))
            rules << Check::ruleName(problem.rule);
        lines << QStringLiteral("<p><b>%1</b> (%2): %3</p>")
                     .arg(Check::ruleName(problem.rule), Check::severityName(problem.severity()),
                          problem.message.toHtmlEscaped());
        error = error || problem.severity() == Check::Severity::Error;
    }
    // Three problems from two rules read "3 problems: " followed by the two rule names joined by a
    // comma.
    m_label->setText(QStringLiteral("%1 %2: %3")
                         .arg(m_problems.size())
                         .arg(m_problems.size() == 1 ? QStringLiteral("problem") : QStringLiteral("problems"),
                              rules.join(QStringLiteral(", "))));
    m_label->setToolTip(lines.join(QString()));
    setColour(error ? QStringLiteral("color: #b00000") : QString());
}
