/*
 * Holds the command line's tables: every option with the bitmask of commands that take it, every
 * usage message in English and Chinese, and the commands in the order of their bits. readArguments
 * splits a command's arguments into options, option values and plain words by the option table.
 * findOption, optionList and helpText read the same tables, so adding a row there changes parsing,
 * error messages and --help together.
 */
#include "cli/options.hpp"

#include <algorithm>
#include <bit>
#include <vector>

#include "program/version.hpp"

namespace tesmara::cli {

namespace {

// Each Command value is a single bit. Bit i corresponds to row i of kCommands, so a mask of
// several commands is the OR of these constants.
constexpr std::uint16_t kGenerate = static_cast<std::uint16_t>(Command::Generate);
constexpr std::uint16_t kCheck = static_cast<std::uint16_t>(Command::Check);
constexpr std::uint16_t kExpand = static_cast<std::uint16_t>(Command::Expand);
constexpr std::uint16_t kPlot = static_cast<std::uint16_t>(Command::Plot);
constexpr std::uint16_t kSheet = static_cast<std::uint16_t>(Command::Sheet);
constexpr std::uint16_t kSimulate = static_cast<std::uint16_t>(Command::Simulate);
constexpr std::uint16_t kRun = kRunCommands;
constexpr std::uint16_t kSend = static_cast<std::uint16_t>(Command::Send);
constexpr std::uint16_t kReceive = static_cast<std::uint16_t>(Command::Receive);
constexpr std::uint16_t kDnc = static_cast<std::uint16_t>(Command::Dnc);
constexpr std::uint16_t kCard = static_cast<std::uint16_t>(Command::Card);
// Card is left out of the link mask because most serial options do not apply to it. Options that
// card takes list kCard on their own.
constexpr std::uint16_t kLink = kSend | kReceive | kDnc;

// Every option of every command: what the commands accept, what they take
// a value for and what --help prints all come from here.
constexpr CliOption kOptions[] = {
    {"--header", "", kGenerate, "writes the program's header", "写出程序头"},
    {"--trailer", "", kGenerate, "writes the program's end", "写出程序尾"},
    {"--safe-height", "TEXT", kGenerate, "the safe height of the settings window",
     "设置窗口中的安全高度"},
    {"--work-offset", "TEXT", kGenerate, "the work offset of the settings window (G54...)",
     "设置窗口中的工件坐标系（G54…）"},
    {"--file", "", kGenerate, "the bytes \"出程序\" writes", "输出“出程序”写出的字节"},
    {"--holes", "FILE.csv", kGenerate, "adds the holes of a CSV file, one a line",
     "添加 CSV 文件中的孔，每行一个"},
    {"--dxf", "FILE", kGenerate, "adds the centres of a drawing's circles", "添加图纸中圆的圆心"},
    {"--diameter", "D", kGenerate, "right after --dxf: only the circles of this diameter",
     "紧跟 --dxf：只取这个直径的圆"},
    {"--bolt-circle", "X,Y,DIAMETER,COUNT[,START]", kGenerate, "adds holes on a circle",
     "添加圆周上的孔"},
    {"--grid", "X,Y,DX,DY,NX,NY", kGenerate, "adds rows of holes", "添加阵列孔"},
    {"--thread", "M10x1.25", kGenerate,
     "fills the thread fields from the thread table (M10 alone: the coarse pitch)",
     "按螺纹表填写螺纹字段（只写 M10：粗牙）"},
    {"--json", "", kCheck | kSimulate, "the report as JSON, with stable code ids",
     "以 JSON 输出报告，代码 id 不变"},
    {"--centre-line", "", kExpand,
     "the tool centre path with compensation removed (needs --tool-table)",
     "写出去掉刀补的刀具中心路径（需要 --tool-table）"},
    {"-o", "PATH", kGenerate | kExpand | kPlot | kSheet | kSimulate | kReceive | kCard,
     "writes PATH instead of standard output (required: plot OUT.svg or OUT.png, sheet JOB.pdf; "
     "simulate PART.png or PART.stl; receive the program's file; card the stick's folder)",
     "写入 PATH 而不是标准输出（必须给出：plot 为 OUT.svg 或 OUT.png，sheet 为 JOB.pdf；"
     "simulate 为 PART.png 或 PART.stl；receive 为程序文件；card 为 U 盘上的文件夹）"},
    {"--simulate", "", kGenerate, "simulates the stock and measures the part against the form",
     "模拟毛坯切削，并按表单测量零件"},
    {"--stock", "X0,Y0,X1,Y1,TOP,BOTTOM", kSimulate,
     "the stock (else the cut's extents and a margin)", "毛坯（默认：切削范围加余量）"},
    {"--cell", "MM", kSimulate, "the cell size of the simulated stock", "模拟毛坯的网格尺寸"},
    {"--to-block", "K", kSimulate, "the part as cut by blocks 1 to K", "第 1 到 K 段切出的零件"},
    {"--vars", "", kSimulate, "prints the variables after the block of --to-block",
     "打印 --to-block 所给程序段之后的变量"},
    {"--rapid-rate", "MM_PER_MIN", kRun, "the rapid rate (20000)", "快速移动速度（20000）"},
    {"--block-limit", "N", kRun, "blocks after which a program does not end (2000000)",
     "超过这么多程序段即视为程序不会结束（2000000）"},
    {"--reference-z", "Z", kRun, "where G28 sends Z (100)", "G28 把 Z 送到的位置（100）"},
    {"--start", "X,Y,Z", kRun,
     "where the tool stands at the start (else at the reference Z above the first X and Y)",
     "程序开始时刀具所在位置（默认：在参考 Z 高度、程序设定的第一个 X 和 Y 上方）"},
    {"--compare", "exact|tolerant", kRun, "how IF and WHILE compare (tolerant)",
     "IF 和 WHILE 的比较方式（tolerant）"},
    {"--tool-table", "FILE", kRun,
     "the tools, CSV tool,diameter[,radius_register]: compensation and swept diameters",
     "刀具表 CSV：tool,diameter[,radius_register]，用于刀补和扫过的直径"},
    {"--machine", "FILE", kRun,
     "the machine the cycle time is worked out for: rates, accelerations, times",
     "计算加工时间所用的机床：速度、加速度和时间"},
    {"--var", "N=VALUE", kRun,
     "the value the machine keeps in #500-#999 (again for more variables)",
     "机床在 #500-#999 中保存的值（可重复给出）"},
    {"--lang", "en|zh", kGenerate | kRun | kLink | kCard,
     "the language of messages (else the locale's)", "信息的语言（默认按区域设置）"},
    {"--port", "DEVICE", kLink, "the serial port: /dev/ttyUSB0, /dev/ttyS0, COM3",
     "串口：/dev/ttyUSB0、/dev/ttyS0、COM3"},
    {"--preset", "NAME", kLink,
     "the settings of a kind of control: tape-7e2, iso-7e2, pc-8n1, dnc-rtscts (iso-7e2)",
     "一类数控系统的设置：tape-7e2、iso-7e2、pc-8n1、dnc-rtscts（iso-7e2）"},
    {"--baud", "300..115200", kLink, "the speed, over the preset's", "波特率，取代预设值"},
    {"--data-bits", "7|8", kLink, "the data bits, over the preset's", "数据位，取代预设值"},
    {"--parity", "none|even|odd", kLink, "the parity, over the preset's", "校验位，取代预设值"},
    {"--stop-bits", "1|2", kLink, "the stop bits, over the preset's", "停止位，取代预设值"},
    {"--flow", "xon|rts|none", kLink, "the flow control: XON/XOFF, RTS/CTS or none",
     "流控制：XON/XOFF、RTS/CTS 或无"},
    {"--eob", "lf|crlf|crcrlf", kLink, "the end of block: LF, CR LF or CR CR LF",
     "程序段结束符：LF、CR LF 或 CR CR LF"},
    {"--feed", "N", kLink, "NUL characters before and after the program",
     "程序前后的空字符（NUL）个数"},
    {"--no-percent", "", kLink, "no % before and after the program", "程序前后不加 %"},
    {"--strip-comments", "", kSend | kDnc, "leaves the ( ) comments out", "去掉 ( ) 注释"},
    {"--upper-case", "", kSend | kDnc, "sends letters as capitals", "字母以大写发送"},
    {"--force", "", kSend, "sends a program the checker finds errors in", "检查出错误的程序也发送"},
    {"--timeout", "SECONDS", kReceive, "how long to wait for the control's punch (60)",
     "等待机床开始输出的时间（60）"},
    {"--from-block", "N", kDnc, "resumes at block N (1: from the start)",
     "从第 N 段继续（1：从头开始）"},
    {"--family", "NAME", kCard, "the control family: o4, o4-nc, o8-nc, pc-utf8",
     "数控系统类别：o4、o4-nc、o8-nc、pc-utf8"},
    {"--memory", "KB", kCard, "the control's program memory (else the family's)",
     "机床的程序内存（默认按类别）"},
    {"--restart-header", "", kDnc,
     "with --from-block: first the modal state the blocks before it set (tool, offsets, "
     "spindle, coolant, feed)",
     "与 --from-block 一起：先发送之前各段设定的模态（刀具、偏置、主轴、冷却、进给）"},
};

// One row per UsageText, with the English and the Chinese template. {0}, {1} and so on are
// replaced by the arguments given to usageText, in order.
constexpr TextRow<UsageText> kTexts[] = {
    {UsageText::NeedsValue, "{0} needs a value", "{0} 需要一个值"},
    {UsageText::UnknownOption, "unknown option '{0}'; the options are: {1}",
     "未知选项“{0}”；可用的选项有：{1}"},
    {UsageText::UnknownCommand,
     "unknown command '{0}'; the commands are: list, generate, check, expand, plot, sheet, "
     "simulate, send, receive, dnc, card",
     "未知命令“{0}”；命令有：list、generate、check、expand、plot、sheet、simulate、send、receive、"
     "dnc、card"},
    {UsageText::LangValue, "--lang takes en or zh, not '{0}'",
     "--lang 只能是 en 或 zh，不能是“{0}”"},
    {UsageText::ValueRefused, "{0} {1}, not '{2}'", "{0} {1}，不能是“{2}”"},
    {UsageText::NameFile, "name a FILE, or - to read standard input",
     "请给出一个文件 FILE，或用 - 读取标准输入"},
    {UsageText::OneFile, "takes one FILE (or - for standard input), not also '{0}'",
     "只能给一个文件（或用 - 表示标准输入），不能再加“{0}”"},
    {UsageText::CentreLineNeedsTable, "--centre-line needs --tool-table FILE for the radii",
     "--centre-line 需要 --tool-table FILE 提供半径"},
    {UsageText::ToolTableNotStdin, "--tool-table needs a file, not -",
     "--tool-table 需要一个文件，不能是 -"},
    {UsageText::NameOperation, "name an operation: {0}", "请给出一个操作：{0}"},
    {UsageText::UnknownOperation, "unknown operation '{0}'; the operations are: {1}",
     "未知操作“{0}”；操作有：{1}"},
    {UsageText::DiameterAfterDxf, "--diameter belongs right after --dxf FILE",
     "--diameter 必须紧跟在 --dxf FILE 之后"},
    {UsageText::NextHoleSingle,
     "next-hole is only for the multi-hole operations; {0} is a single operation",
     "next-hole 只用于多孔操作；{0} 是单个操作"},
    {UsageText::NotFieldText, "'{0}' is not FIELD=TEXT; the fields of {1} are: {2}",
     "“{0}”不是 FIELD=TEXT；{1} 的字段有：{2}"},
    {UsageText::NotFieldTextOrNext,
     "'{0}' is not FIELD=TEXT or next-hole; the fields of {1} are: {2}",
     "“{0}”不是 FIELD=TEXT，也不是 next-hole；{1} 的字段有：{2}"},
    {UsageText::NoSuchField, "{0} has no field '{1}'; its fields are: {2}",
     "{0} 没有字段“{1}”；它的字段有：{2}"},
    {UsageText::NoArguments, "takes no arguments", "不带参数"},
    {UsageText::PlotOutput, "-o OUT names the picture; it ends in .svg or .png",
     "-o OUT 给出图片文件名，以 .svg 或 .png 结尾"},
    {UsageText::PlotSvgOnly, "this build draws SVG only; name the picture OUT.svg",
     "这个版本只能画 SVG；请把图片命名为 OUT.svg"},
    {UsageText::PlotPngFailed, "the picture could not be encoded as PNG", "图片无法编码为 PNG"},
    {UsageText::TakesRapidRate, "takes a rate above 0 and at most 1000000 mm/min",
     "需要大于 0、不超过 1000000 mm/min 的速度"},
    {UsageText::TakesBlockLimit, "takes a whole number from 1 to 10000000000",
     "需要 1 到 10000000000 的整数"},
    {UsageText::TakesReferenceZ, "takes a Z from -1000000 to 1000000",
     "需要 -1000000 到 1000000 之间的 Z"},
    {UsageText::TakesStart, "takes X,Y,Z, three numbers from -1000000 to 1000000, e.g. 0,0,100",
     "需要 X,Y,Z 三个 -1000000 到 1000000 之间的数，例如 0,0,100"},
    {UsageText::TakesCompare, "takes exact or tolerant", "只能是 exact 或 tolerant"},
    {UsageText::TakesVar, "takes N=VALUE with N from 500 to 999, e.g. 500=1.5",
     "需要 N=VALUE，N 在 500 到 999 之间，例如 500=1.5"},
    {UsageText::HelpUsage, "usage:", "用法："},
    {UsageText::HelpWords,
     "WORD is FIELD=TEXT, or next-hole in a multi-hole operation; 'tesmara-cli list' shows the "
     "operations and their fields.",
     "WORD 是 FIELD=TEXT，多孔操作中也可以是 next-hole；'tesmara-cli list' 列出操作和字段。"},
    {UsageText::HelpOptions, "options:", "选项："},
    {UsageText::SheetOutput, "-o OUT names the sheet; it ends in .pdf",
     "-o OUT 给出设置单文件名，以 .pdf 结尾"},
    {UsageText::SheetNoPdf, "this build writes no PDF (it was built without Qt)",
     "这个版本不能写 PDF（构建时没有 Qt）"},
    {UsageText::PatternValueCount, "{0}: '{1}' has {2} values", "{0}：“{1}”有 {2} 个值"},
    {UsageText::PatternValueWrong, "{0}: '{1}' is not {2}", "{0}：“{1}”不是{2}"},
    {UsageText::PatternNumber, "a number", "数字"},
    {UsageText::PatternDiameter, "DIAMETER, a number from 0", "DIAMETER，即不小于 0 的数"},
    {UsageText::PatternCount, "COUNT, a whole number from 1 to 1000", "COUNT，即 1 到 1000 的整数"},
    {UsageText::PatternGridCount, "a count from 1 with NX*NY at most 1000",
     "从 1 起的个数，且 NX*NY 不超过 1000"},
    {UsageText::ThreadNotHere,
     "--thread is only for the thread operations; {0} has no thread fields",
     "--thread 只用于螺纹操作；{0} 没有螺纹字段"},
    {UsageText::ThreadUnknown,
     "--thread '{0}' is not an ISO metric thread of the table (M3 to M64, e.g. M10 or M10x1.25)",
     "--thread “{0}”不是螺纹表中的 ISO 公制螺纹（M3 到 M64，例如 M10 或 M10x1.25）"},
    {UsageText::HolesSingle,
     "holes can be added only in the multi-hole operations; {0} is a single operation",
     "只有多孔操作可以添加孔；{0} 是单个操作"},
    {UsageText::DiameterNotNumber, "--diameter '{0}' is not a number", "--diameter “{0}”不是数字"},
    {UsageText::DiameterRange,
     "--diameter '{0}' is out of range: it takes a diameter above 0 and at "
     "most 1000000",
     "--diameter “{0}”超出范围：直径须大于 0、不超过 1000000"},
    {UsageText::TakesCell, "takes a cell size from 0.001 to 10 mm",
     "需要 0.001 到 10 mm 的网格尺寸"},
    {UsageText::TakesStock,
     "takes X0,Y0,X1,Y1,TOP,BOTTOM with X0 < X1, Y0 < Y1 and BOTTOM < TOP, e.g. "
     "-10,-10,10,10,0,-20",
     "需要 X0,Y0,X1,Y1,TOP,BOTTOM，且 X0 < X1、Y0 < Y1、BOTTOM < TOP，例如 -10,-10,10,10,0,-20"},
    {UsageText::TakesToBlock, "takes a block number from 1", "需要从 1 起的程序段号"},
};

// The build fails unless the table has one row per UsageText, indexed by the text, as the
// assertion's message says. Adding a text without its row does not compile.
static_assert(rowsIndexedByKey(kTexts, kUsageTextCount), "one row per text, indexed by it");

// The commands that take options, in the order of their bits, with what
// follows each on its usage line.
struct CommandRow {
    // The command's name as typed, which also serves as the text in error prefixes and --help
    // brackets.
    std::string_view name;
    // What follows "tesmara-cli NAME" on that command's --help usage line.
    std::string_view usage;
};

// The order must match the bits of Command. commandName and commandsOf look rows up by bit
// position, so moving a row would give commands the wrong names.
constexpr CommandRow kCommands[] = {
    {"generate", "OP [OPTION...] WORD..."},
    {"check", "FILE|- [OPTION...]"},
    {"expand", "FILE|- [OPTION...]"},
    {"plot", "FILE|- -o OUT.svg|OUT.png [OPTION...]"},
    {"sheet", "FILE|- -o JOB.pdf [OPTION...]"},
    {"simulate", "FILE|- [OPTION...]"},
    {"send", "FILE|- --port DEVICE [OPTION...]"},
    {"receive", "--port DEVICE -o FILE [OPTION...]"},
    {"dnc", "FILE --port DEVICE [OPTION...]"},
    {"card", "FILE|- --family NAME -o FOLDER [OPTION...]"},
};

// Lists the names of the commands whose bits are set in `commands`.
std::string commandsOf(std::uint16_t commands) {
    std::string out;
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        // Bit i selects row i. --json, with the check and simulate bits, gives "check, simulate".
        if (commands & (1u << i)) {
            out += (out.empty() ? "" : ", ") + std::string(kCommands[i].name);
        }
    }
    return out;
}

// The option as it is typed with its value placeholder, for example "--timeout SECONDS". A flag
// shows only its name, such as "--force".
std::string spelled(const CliOption& o) {
    return o.value.empty() ? std::string(o.name) : std::string(o.name) + " " + std::string(o.value);
}

}  // namespace

// The arguments fill the template's placeholders by position. With ValueRefused and {"--baud",
// "takes one of ...", "7"}, the result reads "--baud takes one of ..., not '7'".
std::string usageText(UsageText text, Language language, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    return fillTemplate(textOf(kTexts, text, language), values);
}

std::span<const CliOption> cliOptions() {
    return kOptions;
}

std::string_view commandName(Command command) {
    // Takes the position of the command's single bit. Send's bit at position 6 gives row 6,
    // "send".
    return kCommands[std::countr_zero(static_cast<unsigned>(command))].name;
}

// A match needs both the name and the command's bit. The same name used by another command gives
// null here, and readArguments then reports it as an unknown option for this command.
const CliOption* findOption(Command command, std::string_view name) {
    const auto it = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const CliOption& o) {
        return o.name == name && (o.commands & static_cast<std::uint16_t>(command));
    });
    return it == std::end(kOptions) ? nullptr : it;
}

std::optional<std::vector<CliArgument>> readArguments(Command command,
                                                      std::span<const std::string_view> args,
                                                      Language language, std::string_view prefix,
                                                      std::ostream& err) {
    std::vector<CliArgument> read;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const CliOption* option = findOption(command, arg);
        // A lone "-" is a plain argument, meaning standard input. Any other unmatched word that
        // starts with "-" stops the parse at once.
        if (option == nullptr && arg != "-" && arg.starts_with("-")) {
            err << prefix
                << usageText(UsageText::UnknownOption, language,
                             {shownText(arg), optionList(command)})
                << "\n";
            return std::nullopt;
        }
        if (option == nullptr || option->value.empty()) {
            // A plain word keeps its text, while a flag gets an empty text. Consumers tell the two
            // apart by whether `option` is null.
            read.push_back({option, option == nullptr ? arg : std::string_view()});
            continue;
        }
        // An option that needs a value but comes last is refused, rather than being read as empty.
        if (i + 1 == args.size()) {
            err << prefix << usageText(UsageText::NeedsValue, language, {std::string(arg)}) << "\n";
            return std::nullopt;
        }
        // The next word is taken as the value without being looked up. "--reference-z -5"
        // therefore gives the value "-5", not an unknown option.
        read.push_back({option, args[++i]});
    }
    return read;
}

// Used in the unknown-option message. It spells out only the options this command accepts, in
// table order.
std::string optionList(Command command) {
    std::string out;
    for (const CliOption& o : kOptions) {
        if (o.commands & static_cast<std::uint16_t>(command)) {
            out += (out.empty() ? "" : ", ") + spelled(o);
        }
    }
    return out;
}

std::string helpText(Language language) {
    // The usage lines and the option list both come from the tables.
    constexpr std::string_view kIndent = "       tesmara-cli ";
    // The first usage line is for list. Each row of kCommands then adds one line, indented under
    // it.
    std::string out = usageText(UsageText::HelpUsage, language) + " tesmara-cli list\n";
    for (const CommandRow& c : kCommands) {
        out += std::string(kIndent) + std::string(c.name) + " " + std::string(c.usage) + "\n";
    }
    out += std::string(kIndent) + "--help | -h | --version\n  " +
           usageText(UsageText::HelpWords, language) + "\n" +
           usageText(UsageText::HelpOptions, language) + "\n";
    // Option spellings are padded to column 40, where the description starts. "  --header" is 10
    // characters long and gets 30 spaces.
    constexpr std::size_t kColumn = 40;
    for (const CliOption& o : kOptions) {
        std::string line = "  " + spelled(o);
        // A spelling of 40 or more characters moves its description to the next line, indented 40
        // spaces. "  --bolt-circle X,Y,DIAMETER,COUNT[,START]" is 42 characters and wraps.
        line += line.size() < kColumn ? std::string(kColumn - line.size(), ' ')
                                      : "\n" + std::string(kColumn, ' ');
        // Each description is preceded by the commands that take the option in brackets, for
        // example "[send, dnc]".
        out += line + "[" + commandsOf(o.commands) + "] " +
               std::string(language == Language::Chinese ? o.chinese : o.english) + "\n";
    }
    return out;
}

// The --version output, a single line that ends in a newline.
std::string versionText() {
    return "tesmara-cli " + std::string(programVersion()) + "\n";
}

}  // namespace tesmara::cli
