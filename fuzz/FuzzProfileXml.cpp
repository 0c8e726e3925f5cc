// The account profile file "./calfieldprofile.xml" read by
// CCalendarUILogic::GetAccountProfile, against an independent reading of the
// file's layout (accounts, their fields, the fields' value types).

#include "FuzzSupport.h"

#include "CalendarUILogic.h"
#include "SimulatedPhone.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

using FuzzSupport::show;

// Flattens the profiles into one string, so that two lists can be compared at once and a mismatch
// can be printed. An enabled account Work whose visible field title has count 3 and value type 2
// hidden gives "[Work e1 d1: (title v1 c3 2=0)]".
QString describe(const QList<ACCOUNT_PROFILE> &profiles)
{
    QString out;
    for (const ACCOUNT_PROFILE &a : profiles) {
        out += QStringLiteral("[%1 e%2 d%3:").arg(a.name).arg(int(a.editEnabled)).arg(int(a.deleteEnabled));
        for (const ACCOUNT_FIELD_PROFILE &f : a.fields) {
            out += QStringLiteral(" (%1 v%2 c%3").arg(f.name).arg(int(f.visible)).arg(f.count);
            for (auto it = f.typeVisible.cbegin(); it != f.typeVisible.cend(); ++it)
                out += QStringLiteral(" %1=%2").arg(it.key()).arg(int(it.value()));
            out += QLatin1Char(')');
        }
        out += QLatin1Char(']');
    }
    return out;
}

// The file's layout: level 2 accounts, level 3 fields, level 4 value types;
// every child node counts, a node that is no element has no attributes.
QString attr(const QDomNode &node, const char *name, const QString &missing)
{
    const QDomElement e = node.toElement();
    // Only an absent attribute takes the default. One that is present but empty returns an empty
    // string, so visible="" reads as hidden, not as the default "1".
    if (e.isNull() || !e.hasAttribute(QLatin1String(name)))
        return missing;
    return e.attribute(QLatin1String(name));
}

// Builds the expected profiles with QDomDocument and appends them to out. The parse comes first,
// so a malformed file returns false with out unchanged.
bool readIndependently(const QByteArray &bytes, QList<ACCOUNT_PROFILE> &out)
{
    QDomDocument doc;
    if (!doc.setContent(bytes, true))
        return false;
    // The root element's name is not checked. A comment directly under the root also counts as an
    // account, with an empty name and both flags on.
    const QDomNodeList accounts = doc.documentElement().childNodes();
    for (int i = 0; i < accounts.count(); ++i) {
        const QDomNode a = accounts.at(i);
        ACCOUNT_PROFILE account;
        account.name = attr(a, "name", QString());
        // Just the exact text "1" switches a flag on; "true" is off, while a missing attribute is
        // on.
        account.editEnabled = attr(a, "editenabled", QStringLiteral("1")) == QLatin1String("1");
        account.deleteEnabled = attr(a, "deletenabled", QStringLiteral("1")) == QLatin1String("1");
        const QDomNodeList fields = a.childNodes();
        for (int j = 0; j < fields.count(); ++j) {
            const QDomNode f = fields.at(j);
            ACCOUNT_FIELD_PROFILE field;
            field.name = attr(f, "name", QString());
            bool ok = false;
            const int count = attr(f, "count", QString()).toInt(&ok, 10);
            // A missing, non-numeric or overflowing count becomes -1, whereas "0" stays 0.
            field.count = ok ? count : -1;
            field.visible = attr(f, "visible", QStringLiteral("1")) == QLatin1String("1");
            const QDomNodeList types = f.childNodes();
            for (int k = 0; k < types.count(); ++k) {
                const QDomNode t = types.at(k);
                bool typeOk = false;
                const int type = attr(t, "type", QString()).toInt(&typeOk, 10);
                // Type 0 and unreadable types leave no entry. When a type occurs twice, the later
                // node overwrites the earlier one.
                if (!typeOk || type == 0)
                    continue;
                field.typeVisible[type] = attr(t, "visible", QStringLiteral("1")) == QLatin1String("1");
            }
            account.fields << field;
        }
        out << account;
    }
    return true;
}

// Deepest element nesting, counted with a streaming reader rather than by recursion.
// <a><b/><c><d/></c></a> gives 3: b returns to depth 1 before c and d open. Malformed input ends
// the loop with the depth reached so far.
int depthOf(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    int deepest = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            deepest = std::max(deepest, ++depth);
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return deepest;
}

// Set up once per process. The dir member is constructed before the constructor body runs, so its
// path exists when it becomes the working directory.
struct Context
{
    Context()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "fuzz_profilexml";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        SimPhone_Open(":memory:");
        QDir::setCurrent(dir.path()); // the reader opens a path relative to the working directory
    }
    QTemporaryDir dir;
};

Context &context()
{
    // Never deleted: QTemporaryDir removes its directory on destruction, and later runs still
    // write there.
    static Context *c = new Context;
    return *c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    context();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        // The inner scope closes the file, which flushes it, before GetAccountProfile opens it.
        // Truncate keeps the tail of a longer earlier input from surviving.
        QFile file(QStringLiteral("calfieldprofile.xml"));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the profile file");
        file.write(bytes);
    }

    // What the caller already holds stays in front.
    ACCOUNT_PROFILE kept;
    kept.name = QStringLiteral("kept");
    QList<ACCOUNT_PROFILE> profiles{kept};
    const int rc = CCalendarUILogic::Instance()->GetAccountProfile(profiles);

    // Starts with the same entry as profiles, so the comparison also catches an existing entry
    // that was lost, changed or moved.
    QList<ACCOUNT_PROFILE> expected{kept};
    const bool readable = readIndependently(bytes, expected);
    // A file nested far deeper than the four levels of the layout may be refused.
    if (rc == -1 && readable && depthOf(bytes) > 64) {
        // A refusal must leave the list as it was passed in, with only the kept entry.
        FUZZ_CHECK(profiles.size() == 1, "%d entries appended to a refused file", int(profiles.size()) - 1);
        return 0;
    }
    FUZZ_CHECK(rc == (readable ? 0 : -1), "GetAccountProfile returned %d for a file that is %sreadable", rc,
               readable ? "" : "not ");
    const QString got = describe(profiles);
    const QString wanted = describe(expected);
    // The full strings are compared; only the message is cut, as its buffer is limited and show
    // can turn one character into six.
    FUZZ_CHECK(got == wanted, "profile read as %s, not %s", show(got.left(2000)).constData(),
               show(wanted.left(2000)).constData());
    return 0;
}
