// The GoogleTest main of the GUI tests: the stop signals blocked before any thread starts, the
// offscreen platform on two screens with the project's fonts (unless KZ_AFFICHAGE_XCB=1 asks for a
// real display), a Qt warning fails the running test, then Qt's application and the toolkit's.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// LeakSanitizer of this clang crashes scanning the dynamic TLS of the dlopen'ed Qt plugins under
// this glibc ("Tracer caught signal 11"): the dynamic TLS is not tracked.
constexpr const char* kOptionsAsan = "intercept_tls_get_addr=0";

// Qt and glib are not built with ThreadSanitizer: what their own threads do to their memory is
// not checked (their futexes are invisible to it), only what the program's code does.
constexpr const char* kOptionsTsan = "ignore_noninstrumented_modules=1";

// Warnings that say nothing about the program, each with its reason.
const std::vector<std::string> kAvertissementsAdmis = {
    // The offscreen platform stacks no windows; tool-tip windows (hints) raise themselves.
    "This plugin does not support raise()",
    // The fade's test forces compositing where the offscreen platform keeps no opacity.
    "This plugin does not support setting window opacity",
    // Nor does it grab the keyboard, as open menus and the file dialog's name completer ask; the
    // tests send keys to them directly.
    "This plugin does not support grabbing the keyboard",
    // The file dialogs' windows tell the platform their size hints, which it does not take.
    "This plugin does not support propagateSizeHints()",
    // The drag image's window lets input through with an input mask, which it cannot set.
    "This plugin does not support setting window masks",
};

void SurMessageQt(QtMsgType AType, const QMessageLogContext&, const QString& AMessage) {
  const std::string texte = AMessage.toStdString();
  if (AType == QtDebugMsg || AType == QtInfoMsg) return;
  for (const std::string& admis : kAvertissementsAdmis)
    if (texte.find(admis) != std::string::npos) return;
  ADD_FAILURE() << "Qt: " << texte;
}

void PreparerEnvironnement() {
  const char* xcb = std::getenv("KZ_AFFICHAGE_XCB");
  if (xcb && std::string(xcb) == "1") return;
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" KZ_ECRANS_JSON, 1);
  setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("FONTCONFIG_FILE", KZ_FONTS_CONF, 1);
  const std::filesystem::path execution =
      std::filesystem::temp_directory_path() / ("kz-affichage-" + std::to_string(getpid()));
  std::filesystem::create_directories(execution);
  chmod(execution.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", execution.c_str(), 1);
  setenv("LSAN_OPTIONS", "suppressions=" KZ_SUPPRESSIONS_LSAN, 0);
  setenv("TSAN_OPTIONS", kOptionsTsan, 0);
  setenv("ASAN_OPTIONS", kOptionsAsan, 0);
}

}  // namespace

// The suppressions of the test program itself; its children get them through LSAN_OPTIONS.
extern "C" const char* __lsan_default_options() { return "suppressions=" KZ_SUPPRESSIONS_LSAN; }
// The same for the children through ASAN_OPTIONS.
extern "C" const char* __asan_default_options() { return kOptionsAsan; }
// And for ThreadSanitizer, through TSAN_OPTIONS.
extern "C" const char* __tsan_default_options() { return kOptionsTsan; }

std::filesystem::path DossierCaptures() {
  const std::filesystem::path dossier = KZ_DOSSIER_CAPTURES;
  std::filesystem::create_directories(dossier);
  return dossier;
}

std::string ComparerImageReference(const std::filesystem::path& APng, const std::string& ANom,
                                   int ATolerance) {
  const std::filesystem::path reference = std::filesystem::path(KZ_DOSSIER_IMAGES) / ANom;
  const char* maj = std::getenv("KZ_MAJ_IMAGES");
  if (maj && std::string(maj) == "1") {
    std::filesystem::copy_file(APng, reference, std::filesystem::copy_options::overwrite_existing);
    return {};
  }
  const QImage image =
      QImage(QString::fromStdString(APng.string())).convertToFormat(QImage::Format_RGB32);
  const QImage attendue =
      QImage(QString::fromStdString(reference.string())).convertToFormat(QImage::Format_RGB32);
  if (attendue.isNull()) return "no golden image " + reference.string();
  if (image.size() != attendue.size())
    return "size " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
           ", expected " + std::to_string(attendue.width()) + "x" +
           std::to_string(attendue.height());
  int differents = 0;
  // The differing pixels in red over a pale copy of the capture, written beside it.
  QImage difference = image.copy();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb a = image.pixel(x, y), b = attendue.pixel(x, y);
      const bool different = std::abs(qRed(a) - qRed(b)) > ATolerance ||
                             std::abs(qGreen(a) - qGreen(b)) > ATolerance ||
                             std::abs(qBlue(a) - qBlue(b)) > ATolerance;
      differents += different;
      difference.setPixel(x, y,
                          different
                              ? qRgb(255, 0, 0)
                              : qRgb(128 + qGray(a) / 2, 128 + qGray(a) / 2, 128 + qGray(a) / 2));
    }
  if (differents == 0) return {};
  std::filesystem::path cheminDifference = APng;
  cheminDifference.replace_filename(APng.stem().string() + "-difference.png");
  difference.save(QString::fromStdString(cheminDifference.string()));
  return std::to_string(differents) + " pixels differ, see " + cheminDifference.string();
}

int main(int argc, char** argv) {
  BloquerSignauxArret();
  PreparerEnvironnement();
  ::testing::InitGoogleTest(&argc, argv);
  qInstallMessageHandler(&SurMessageQt);
  const TApplicationProgramme application(argc, argv);
  const int statut = RUN_ALL_TESTS();
  std::error_code erreur;
  if (const char* execution = std::getenv("XDG_RUNTIME_DIR"))
    if (std::string(execution).find("kz-affichage-") != std::string::npos)
      std::filesystem::remove_all(execution, erreur);
  return statut;
}
