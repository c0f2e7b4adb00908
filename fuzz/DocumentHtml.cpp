// Parses arbitrary text as the HTML of hints, list cells and messages from peers: a first slice
// with PrepareDocument, the rest with AppendDocument, then every node inherits its style. Nothing
// may escape the parse; the flat list and the tree must hold the same nodes, each once, none
// deeper than the engine's limit, and tables and rows only their rows, captions and cells.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

namespace {

void Verifier(const THtmlDocument& ADocument) {
  std::unordered_set<const THtmlContent*> plats(ADocument.FlatChildNodes().begin(),
                                                ADocument.FlatChildNodes().end());
  if (plats.size() != ADocument.FlatChildNodes().size()) __builtin_trap();
  size_t dansArbre = 0;
  const auto parcourir = [&](const THtmlContent& ANoeud, int32_t ANiveau, const auto& ASuite) -> void {
    for (const auto& enfant : ANoeud.GetChildNodes()) {
      if (enfant->GetParent() != &ANoeud || !plats.contains(enfant.get()) ||
          ANiveau + 1 > kProfondeurMaxHtml)
        __builtin_trap();
      if ((TestBlockType(&ANoeud, TypeHtmlsBlock{hbTable}) &&
           !TestBlockType(enfant.get(), TypeHtmlsBlock{hbTr, hbCaption})) ||
          (TestBlockType(&ANoeud, TypeHtmlsBlock{hbTr}) &&
           !TestBlockType(enfant.get(), TypeHtmlsBlock{hbTd, hbTh})))
        __builtin_trap();
      ++dansArbre;
      ASuite(*enfant, ANiveau + 1, ASuite);
    }
  };
  parcourir(ADocument, 0, parcourir);
  if (dansArbre != plats.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  BloquerSignauxArret();
  static const auto application = std::make_unique<TApplicationProgramme>(*AArgc, *AArgv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte = DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  const size_t milieu = texte.size() / 2;
  THtmlDocument document;
  document.SetHTMLString(StringView(texte).substr(0, milieu));
  document.PrepareDocument();
  document.AppendDocument(StringView(texte).substr(milieu));
  Verifier(document);
  for (THtmlContent* noeud : document.FlatChildNodes()) noeud->ResolveStyles();
  return 0;
}
