#include "window/app/program_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QUrl>

#include "directory/text/escape.h"
#include "window/form/tel_link.h"

namespace velmorin {
namespace {

ProgramRun Refused(const QString& what) {
  return {ProgramRun::Action::Refuse, "velmorin-tel: " + what.toStdString() + " (try velmorin-tel --help)", {}};
}

// An argument in a message, its controls escaped as the tools escape them: a terminal must
// not take a typed argument's bytes for a command.
QString Quoted(const QString& arg) {
  return u'\'' + QString::fromStdString(Escaped(arg.toStdString())) + u'\'';
}

// The argument as the user wrote it that gave the parser this unknown option's name: the
// parser names it without its dashes or value.
QString ArgumentOf(const QStringList& args, const QString& name) {
  for (const QString& arg : args) {
    if (arg == QLatin1StringView("--")) break;
    if (arg.size() < 2 || !arg.startsWith(u'-')) continue;
    QString bare = arg.mid(arg.startsWith(QLatin1StringView("--")) ? 2 : 1);
    bare = bare.left(bare.indexOf(u'=') < 0 ? bare.size() : bare.indexOf(u'='));
    if (bare == name) return arg;
  }
  return u'-' + name;
}

}  // namespace

ProgramRun ReadCommandLine(const QStringList& args, const QString& workingFolder) {
  QCommandLineParser parser;
  // One dash or two alike, as the toolkit takes its own; -h is no short --help here.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringLiteral("help"));
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption query(QStringLiteral("query"), QString(), QStringLiteral("TEXT"));
  parser.addOptions({help, version, query});
  QStringList line = args;
  line.prepend(QStringLiteral("velmorin-tel"));
  const bool parsed = parser.parse(line);
  // The parser takes --help=yes as --help: a value given to either is refused instead.
  for (const QString& arg : args) {
    if (arg == QLatin1StringView("--")) break;
    const QString bare = arg.mid(arg.startsWith(QLatin1StringView("--")) ? 2 : 1);
    if (arg.startsWith(u'-') &&
        (bare.startsWith(QLatin1StringView("help=")) || bare.startsWith(QLatin1StringView("version=")))) {
      return Refused("option " + Quoted(arg.left(arg.indexOf(u'='))) + " takes no value");
    }
  }
  if (parser.isSet(help)) return {ProgramRun::Action::Help, {}, {}};
  if (parser.isSet(version)) return {ProgramRun::Action::Version, {}, {}};
  if (!parsed) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) return Refused("unknown option " + Quoted(ArgumentOf(args, unknown.first())));
    // What else the parser refuses: --query without its text.
    for (const QString& arg : args) {
      if (arg == QLatin1StringView("--")) break;
      const QString bare = arg.mid(arg.startsWith(QLatin1StringView("--")) ? 2 : 1);
      if (bare == QLatin1StringView("query") && arg.startsWith(u'-')) {
        return Refused("option " + Quoted(arg) + " needs a value");
      }
    }
    return Refused(parser.errorText());
  }
  ProgramRun run;
  run.request.query = parser.value(query);
  const QStringList rest = parser.positionalArguments();
  if (rest.size() > 1) return Refused("takes one file or tel: link, not also " + Quoted(rest[1]));
  if (rest.isEmpty()) return run;
  const QString& arg = rest.first();
  if (arg.isEmpty()) return Refused(QStringLiteral("an empty file name"));
  if (arg == QLatin1StringView("-")) return Refused(QStringLiteral("cannot search standard input ('-'): name a file"));
  if (IsTelLink(arg) || IsGlobalNumber(arg)) {
    const std::optional<QString> number = TelQuery(arg);
    if (!number) return Refused(Quoted(arg) + " is no telephone number");
    if (parser.isSet(query)) return Refused("takes a query or a telephone number, not both: " + Quoted(arg));
    run.request.query = *number;
    return run;
  }
  if (arg.startsWith(QLatin1StringView("file:"), Qt::CaseInsensitive)) {
    const QUrl url(arg, QUrl::StrictMode);
    const QString host = url.host();
    if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty()) {
      return Refused(Quoted(arg) + " is no file's address");
    }
    if (!host.isEmpty() && host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) != 0) {
      return Refused(Quoted(arg) + " is a file on another machine");
    }
    run.request.file = QDir::cleanPath(url.path(QUrl::FullyDecoded));
    return run;
  }
  // Other schemes (http:, sftp:) are no file of this machine; a Windows drive (C:) is a path.
  const qsizetype colon = arg.indexOf(u':');
  if (colon > 1 && !arg.left(colon).contains(u'/') && arg.mid(colon + 1).startsWith(QLatin1StringView("//"))) {
    return Refused("cannot open " + Quoted(arg) + ": not a file of this machine");
  }
  run.request.file = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(arg));
  return run;
}

const char* Usage() {
  return "Usage: velmorin-tel [--query TEXT] [FILE | tel:NUMBER]\n"
         "       velmorin-tel --help | --version\n"
         "Opens the window for looking up entries in a city telephone directory: it searches\n"
         "FILE (a path or a file:// address), else velmorin.tel in the working directory, else\n"
         "the directory file the settings name or the one installed with it. When a window of\n"
         "the same user and display runs already, it is brought to the front and answers instead.\n"
         "\n"
         "  --query TEXT  search TEXT at once\n"
         "  tel:NUMBER    search the telephone number (any tel: link, or +998 71 ...)\n"
         "  --help        print this help and exit\n"
         "  --version     print the version and exit\n"
         "\n"
         "The toolkit's own options, such as -style NAME, -platform NAME or -reverse, are the toolkit's.\n"
         "The window's size and place and the files opened last are kept in\n"
         "~/.config/velmorin-tel/velmorin-tel.conf.\n";
}

}  // namespace velmorin
