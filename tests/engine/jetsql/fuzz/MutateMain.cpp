// A small mutation driver for the fuzz target where libFuzzer is not at hand
// (g++ with the sanitizers). It replays the files and folders it is given,
// then mutates the inputs it holds (bytes, Jet words and punctuation, cut,
// copied and spliced pieces) until the time is up, keeping every input that
// reaches code no earlier input reached (the translator is compiled with
// -fsanitize-coverage=trace-pc, whose callback is below).
//
//   jetsql_fuzz [-max_total_time=S] [-seed=N] [-timeout=S] [-artifact_prefix=P] [FILE|DIR]...
//
// With no FILE or DIR it replays the built-in corpus statements first. An
// input that crashes, trips a sanitizer or runs past the timeout is written
// to P + "crash-<hash>" (or "timeout-<hash>") before the process ends, so it
// can be replayed by naming that file.

#include "FuzzSeeds.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

namespace {

// --- coverage ------------------------------------------------------------------

constexpr size_t kMapBits = size_t(1) << 22;
// One bit per hashed edge, 2^22 bits in 524288 bytes. Bits are set and not cleared again, so an
// edge counts as new once per process; two edges that hash to the same bit count as one.
unsigned char g_seen[kMapBits / 8];
// runOne sets this back to 0 before each input, while g_totalEdges keeps growing for the progress
// lines.
size_t g_newEdges = 0;
size_t g_totalEdges = 0;
uintptr_t g_previous = 0;

} // namespace

// Called by the instrumented translator at every basic block. An edge is the
// pair (previous block, this block), hashed into a bit map.
extern "C" void __sanitizer_cov_trace_pc()
{
    // The return address lies inside the block that made the call, so it serves as that block's
    // identity.
    const uintptr_t pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    // Multiplying only the previous block makes the pair ordered: A to B and B to A land on
    // different bits as a rule. The mask works as a modulo because kMapBits is a power of two.
    const size_t edge = ((pc >> 1) ^ (g_previous * 0x9E3779B97F4A7C15ULL)) & (kMapBits - 1);
    g_previous = pc >> 1;
    // The upper bits of the edge pick the byte and the low three the bit: edge 13 is byte 1, mask
    // 32.
    unsigned char& byte = g_seen[edge >> 3];
    const unsigned char bit = static_cast<unsigned char>(1u << (edge & 7));
    if (!(byte & bit)) {
        byte |= bit;
        ++g_newEdges;
        ++g_totalEdges;
    }
}

namespace {

// --- what is written when the process dies -------------------------------------

const QByteArray* g_current = nullptr;
// Both paths are formatted before an input runs, because a signal handler may not call snprintf. A
// longer path is cut to fit the array.
char g_crashPath[4096];
char g_timeoutPath[4096];

uint64_t fnv1a(const QByteArray& b)
{
    // The name depends on the bytes alone, so replaying an input writes to the same file name
    // again.
    uint64_t h = 1469598103934665603ULL;
    for (char c : b) {
        // Without the cast a negative char would be sign-extended and flip the upper 56 bits of
        // the hash as well.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

void prepareArtifactNames(const std::string& prefix, const QByteArray& input)
{
    const uint64_t h = fnv1a(input);
    std::snprintf(g_crashPath, sizeof g_crashPath, "%scrash-%016llx", prefix.c_str(),
                  static_cast<unsigned long long>(h));
    std::snprintf(g_timeoutPath, sizeof g_timeoutPath, "%stimeout-%016llx", prefix.c_str(),
                  static_cast<unsigned long long>(h));
}

// Async-signal-safe: open, write, close only.
void writeArtifact(const char* path)
{
    // Null between runs: a death outside an input leaves no file.
    if (!g_current)
        return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const char* p = g_current->constData();
    size_t left = size_t(g_current->size());
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an error
    // or a zero count ends it with what was written so far.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= size_t(n);
    }
    ::close(fd);
    const char note[] = "\njetsql_fuzz: input written to ";
    [[maybe_unused]] ssize_t w = ::write(2, note, sizeof note - 1);
    w = ::write(2, path, std::strlen(path));
    w = ::write(2, "\n", 1);
}

// The sanitizer runtime calls this while it is ending the process, so it only saves the input and
// returns.
void onDeath()
{
    writeArtifact(g_crashPath);
}

void onSignal(int sig)
{
    writeArtifact(sig == SIGALRM ? g_timeoutPath : g_crashPath);
    // With the default action back in place, the raise below ends the process by the original
    // signal, and the caller sees the true cause in the exit status.
    std::signal(sig, SIG_DFL);
    if (sig == SIGALRM)
        std::abort();
    std::raise(sig);
}

// Reached by an exception nobody caught. A terminate handler must not return, hence the abort.
void onTerminate()
{
    writeArtifact(g_crashPath);
    std::abort();
}

// --- mutation ------------------------------------------------------------------

const char* const kWords[] = {
    "SELECT",
    "FROM",
    "WHERE",
    "GROUP BY",
    "ORDER BY",
    "HAVING",
    "INSERT INTO",
    "VALUES",
    "UPDATE",
    "SET",
    "DELETE",
    "INNER JOIN",
    "LEFT JOIN",
    "RIGHT JOIN",
    "ON",
    "AND",
    "OR",
    "NOT",
    "XOR",
    "EQV",
    "IMP",
    "LIKE",
    "BETWEEN",
    "IN",
    "IS NULL",
    "IS NOT NULL",
    "AS",
    "DISTINCT",
    "DISTINCTROW",
    "TOP 5",
    "TOP 10 PERCENT",
    "UNION",
    "UNION ALL",
    "INTO",
    "PARAMETERS [p] Text;",
    "EXISTS",
    "MOD",
    "TRUE",
    "FALSE",
    "NULL",
    "*",
    "Items",
    "Locations",
    "Categories",
    "Transfers",
    "Items.*",
    "ItemName",
    "LocName",
    "NumItemID",
    "TextItemID",
    "Status",
    "ActionDate",
    "Q_CountOpenFolders",
    "Q_GetLocationID",
    "Format(",
    "Left(",
    "Right(",
    "Mid(",
    "IIf(",
    "Nz(",
    "DateAdd(",
    "DateDiff(",
    "DatePart(",
    "DateValue(",
    "DateSerial(",
    "Len(",
    "UCase(",
    "Trim(",
    "Space(",
    "InStr(",
    "Chr(",
    "Asc(",
    "Val(",
    "CStr(",
    "CLng(",
    "CDbl(",
    "Int(",
    "Fix(",
    "Sgn(",
    "Round(",
    "Str(",
    "Date()",
    "Now()",
    "Time()",
    "Count(*)",
    "Sum(",
    "Max(",
    "Min(",
    "Avg(",
    "First(",
    "Last(",
    "'@@@@@@@@@@'",
    "\"yyyy\"",
    "'m'",
    "'d'",
    "#1/1/26#",
    "#12/31/2029 11:59:59 PM#",
    "'Tax*'",
    "'[a-z]#?'",
    "-1",
    "0",
    "1",
    "2147483647",
    "9.9E+307",
    "1E-300",
    "&",
    "+",
    "-",
    "/",
    "\\",
    "^",
    "=",
    "<>",
    "<=",
    ">=",
    "<",
    ">",
    "(",
    ")",
    "[",
    "]",
    ",",
    ".",
    "!",
    ";",
    "#",
    "'",
    "\"",
    "IN \"x.ovd\"",
};

// Draws each choice from one generator, so within one build the same seed and the same corpus give
// the same mutations.
class Mutator {
public:
    explicit Mutator(uint64_t seed) : m_rng(seed) { }

    // A number from 0 to n - 1. For n = 0 the subtraction would wrap to the largest size_t, so 0
    // is returned instead; a caller indexing with the result must still make sure there is an
    // element.
    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(m_rng); }

    QByteArray mutate(const QByteArray& base, const std::vector<QByteArray>& corpus)
    {
        QByteArray b = base;
        const size_t rounds = 1 + below(4);
        for (size_t r = 0; r < rounds; ++r)
            once(b, corpus);
        // Kept inputs are mutated again later, so without a cap splices and copies would make them
        // grow from generation to generation.
        if (b.size() > 8192)
            b.truncate(8192);
        return b;
    }

private:
    void once(QByteArray& b, const std::vector<QByteArray>& corpus)
    {
        // The range includes size() itself, so a piece can also be appended, and an empty input
        // still has one valid position.
        const qsizetype at = qsizetype(below(size_t(b.size()) + 1));
        switch (below(8)) {
        case 0: // one byte, anything
            if (!b.isEmpty())
                b[qsizetype(below(size_t(b.size())))] = char(below(256));
            break;
        case 1: { // a word of the dialect
            const char* w = kWords[below(std::size(kWords))];
            // The blanks keep the word from merging with its neighbours: AND put at position 1 of
            // "a=b" gives "a AND =b".
            b.insert(at, QByteArray(" ") + w + ' ');
            break;
        }
        case 2: { // cut a piece
            if (b.isEmpty())
                break;
            const qsizetype from = qsizetype(below(size_t(b.size())));
            // The length is 1 to 32 but stays inside the input: with 10 bytes and from = 7 it is 1
            // to 3.
            b.remove(from, qsizetype(1 + below(std::min<size_t>(32, size_t(b.size() - from)))));
            break;
        }
        case 3: { // copy a piece elsewhere
            if (b.isEmpty())
                break;
            const qsizetype from = qsizetype(below(size_t(b.size())));
            const QByteArray piece = b.mid(from, qsizetype(1 + below(64)));
            b.insert(at, piece);
            break;
        }
        case 4: { // splice with another input
            const QByteArray& other = corpus[below(corpus.size())];
            // Keeps the head of this input and the tail of the other: "ABCD" cut at 2 and "WXYZ"
            // taken from 3 give "ABZ". Either part may be empty.
            b = b.left(at) + other.mid(qsizetype(below(size_t(other.size()) + 1)));
            break;
        }
        case 5: { // a piece of punctuation
            static const char kPunct[] = "()[]#'\",.!;*&+-/\\^=<>{}?%@ \t\r\n";
            b.insert(at, kPunct[below(sizeof kPunct - 1)]);
            break;
        }
        case 6: { // a word replaced by another
            if (b.isEmpty())
                break;
            // Walks out from a random byte to the blanks around it. In "ID = 12", starting at the
            // 2, s becomes 5 and e becomes 7, so "12" is replaced. Only a blank separates words
            // here, not a tab or a bracket; between two blanks the range is empty and the word is
            // simply inserted.
            qsizetype s = qsizetype(below(size_t(b.size())));
            while (s > 0 && b[s - 1] != ' ')
                --s;
            qsizetype e = s;
            while (e < b.size() && b[e] != ' ')
                ++e;
            b.replace(s, e - s, kWords[below(std::size(kWords))]);
            break;
        }
        default: { // nesting: wrap a piece in brackets, repeat it
            // The piece may be empty, which yields bare brackets. One to eight pairs go round it:
            // "a+b" with times = 2 becomes "((a+b))".
            const qsizetype from = qsizetype(below(size_t(b.size()) + 1));
            const qsizetype len = qsizetype(below(size_t(b.size() - from) + 1));
            QByteArray piece = b.mid(from, len);
            const size_t times = 1 + below(8);
            QByteArray wrapped = piece;
            for (size_t i = 0; i < times; ++i)
                wrapped = '(' + wrapped + ')';
            b.replace(from, len, wrapped);
            break;
        }
        }
    }

    std::mt19937_64 m_rng;
};

// False only when the file cannot be opened, and out is then left as it was; an empty file is a
// valid, empty input.
bool readFile(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}

struct Options {
    double maxSeconds = 0; // 0: replay only
    uint64_t seed = 0;
    // Seconds allowed for one input, handed to alarm(); 0 sets no alarm and so no limit.
    unsigned timeout = 20;
    // Put before the file name as it stands, so a folder needs its trailing slash.
    std::string artifactPrefix;
    std::vector<QString> inputs;
};

Options parse(int argc, char** argv)
{
    Options o;
    // The clock is only the default; -seed= replaces it, and main prints the value used so that it
    // can be given again.
    o.seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Returns the text after the key, or null if the argument does not start with it:
        // "-seed=42" gives "42". The pointer goes into argv, so it outlives the lambda.
        auto value = [&](const char* key) -> const char* {
            const size_t n = std::strlen(key);
            return a.compare(0, n, key) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("-max_total_time="))
            o.maxSeconds = std::atof(v);
        else if (const char* v = value("-seed="))
            o.seed = std::strtoull(v, nullptr, 10);
        else if (const char* v = value("-timeout="))
            o.timeout = unsigned(std::atoi(v));
        else if (const char* v = value("-artifact_prefix="))
            o.artifactPrefix = v;
        else if (a.size() > 1 && a[0] == '-')
            std::fprintf(stderr, "jetsql_fuzz: ignoring %s\n", a.c_str());
        else
            o.inputs.push_back(QString::fromLocal8Bit(argv[i]));
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    // Must come before the inputs are read: it fills an empty or missing first folder with seeds,
    // which the loop below then loads.
    LLVMFuzzerInitialize(&argc, &argv);
    __sanitizer_set_death_callback(onDeath);
    std::set_terminate(onTerminate);
    // Under AddressSanitizer a fault is its to report (and it calls onDeath).
#ifdef __SANITIZE_ADDRESS__
    for (int sig : {SIGABRT, SIGALRM})
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
#endif
        std::signal(sig, onSignal);

    // Runs one input and tells whether it reached a new edge. The pointer and the file names must
    // be set before the call, since the handlers rely on them if it does not return.
    auto runOne = [&](const QByteArray& input) {
        g_current = &input;
        prepareArtifactNames(o.artifactPrefix, input);
        g_newEdges = 0;
        // Starting from 0 keeps the first edge of this input independent of the last block of the
        // one before.
        g_previous = 0;
        alarm(o.timeout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
        // Cancels the pending alarm, so that work between inputs is not timed.
        alarm(0);
        g_current = nullptr;
        return g_newEdges > 0;
    };

    std::vector<QByteArray> corpus;
    if (o.inputs.empty()) {
        corpus = fuzzSeeds();
    } else {
        for (const QString& in : o.inputs) {
            QByteArray b;
            if (QFileInfo(in).isDir()) {
                // Files below a folder that cannot be opened are passed over, whereas an
                // unreadable path named on the command line ends the run with status 2.
                QDirIterator it(in, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext())
                    if (readFile(it.next(), b))
                        corpus.push_back(b);
            } else if (readFile(in, b)) {
                corpus.push_back(b);
            } else {
                std::fprintf(stderr, "jetsql_fuzz: cannot read %s\n", qPrintable(in));
                return 2;
            }
        }
    }
    // The result is ignored because these inputs stay in the corpus anyway; the replay marks their
    // edges as seen, so a mutation is kept only for reaching beyond them.
    for (const QByteArray& b : corpus)
        runOne(b);
    std::fprintf(stderr, "jetsql_fuzz: replayed %zu inputs, %zu edges\n", corpus.size(), g_totalEdges);
    // The empty check also protects the loop below, which indexes the corpus.
    if (o.maxSeconds <= 0 || corpus.empty())
        return 0;

    std::fprintf(stderr, "jetsql_fuzz: seed %llu\n", static_cast<unsigned long long>(o.seed));
    Mutator m(o.seed);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    size_t runs = 0;
    double nextReport = 10;
    while (elapsed() < o.maxSeconds) {
        const QByteArray input = m.mutate(corpus[m.below(corpus.size())], corpus);
        // runOne stands first so that the input still runs once the corpus is full. push_back may
        // move the stored inputs, which is fine here as g_current is null again.
        if (runOne(input) && corpus.size() < 50000)
            corpus.push_back(input);
        ++runs;
        if (elapsed() >= nextReport) {
            std::fprintf(stderr, "jetsql_fuzz: %.0f s, %zu runs, %zu inputs kept, %zu edges\n", elapsed(), runs,
                         corpus.size(), g_totalEdges);
            // Steps by 10 rather than from the present time: after a pause until 35 s, the next
            // three rounds each print a line, for 10, 20 and 30.
            nextReport += 10;
        }
    }
    std::fprintf(stderr, "jetsql_fuzz: done: %zu runs in %.0f s, %zu inputs kept, %zu edges, no crash\n", runs,
                 elapsed(), corpus.size(), g_totalEdges);
    return 0;
}
