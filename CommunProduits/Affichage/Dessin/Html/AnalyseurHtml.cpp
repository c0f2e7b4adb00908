// The parser of the HTML engine: one forward scan that turns any text into the node tree, never
// rejecting it, then the clean-up of stray table content. Every step is linear in the text: an
// index of the open nodes answers the searches of the flat list, declarations go in one pass.

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "CommunProduits/Affichage/Dessin/Html/DecodageHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

// Divides a Tick() difference, so a parse of 43200000 ticks would be stored in PrepareTime as 0.5.
constexpr double kMillisecondesParJour = 86400000.0;

// The "<!" declarations and comments deleted, each up to its first ">": what deleting the first
// one again and again gives, a deletion that joins "<" and "!" included.
String SansDeclarations(StringView ATexte, int64_t& APas) {
  // The output serves as a stack, so one pass is enough for declarations that a deletion brings
  // together. In "<<!a>!b>c" the first deletion takes "<!a>" and leaves "<" at the end of the
  // output; the next character, "!", then joins it, "!b>" goes too and "c" remains.
  String resultat;
  resultat.reserve(ATexte.size());
  size_t i = 0;
  while (i < ATexte.size()) {
    ++APas;
    if (ATexte[i] == u'!' && !resultat.empty() && resultat.back() == u'<') {
      const size_t fin = ATexte.find(u'>', i + 1);
      // With no ">" ahead nothing further can be deleted. The "<" is already in the output and i
      // still points at "!", so the append after the loop copies the rest unchanged.
      if (fin == StringView::npos) break;
      APas += static_cast<int64_t>(fin - i);
      resultat.pop_back();
      i = fin + 1;
      continue;
    }
    resultat += ATexte[i++];
  }
  resultat.append(ATexte.substr(i));
  return resultat;
}

// Decides whether the character after a "<" makes it a tag: a slash or a letter does, a space or a
// digit does not. The end of the text counts as a tag start, which stops SkipToTagStart on a final
// "<"; Parcourir then steps over it, reads an empty name and makes no node.
bool EstDebutBalise(StringView ATexte, size_t APosition) {
  if (APosition >= ATexte.size()) return true;
  const char16_t c = ATexte[APosition];
  if (c == u'/') return true;
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  UChar32 point;
  // Reads a surrogate pair as one code point, so that a letter outside the basic plane is
  // recognised as well.
  U16_GET(ATexte.data(), 0, APosition, ATexte.size(), point);
  return u_isalpha(point);
}

// The text of a run as its container keeps it.
String NettoyerTexte(StringView ATexte, const THtmlContent& AConteneur) {
  String texte;
  texte.reserve(ATexte.size());
  // Spaces and carriage returns stay as typed in these two; the branch for hiPre below also keeps
  // the tabs.
  if (TestInLineType(&AConteneur, TypeHtmlsInLine{hiTextArea, hiInput})) {
    for (const char16_t c : ATexte)
      if (c != u'\t' && c != u'\n') texte += c;
    return texte;
  }
  if (TestInLineType(&AConteneur, TypeHtmlsInLine{hiPre})) {
    for (const char16_t c : ATexte)
      if (c != u'\n') texte += c;
    return texte;
  }
  // A run of nothing but blanks comes back empty, and AddText then creates no node for it.
  if (std::all_of(ATexte.begin(), ATexte.end(), [](char16_t C) { return C <= u' '; })) return {};
  for (const char16_t c : ATexte) {
    // Dropped before the test for spaces, so a line break does not interrupt a run of them: "a \n
    // b" becomes "a b" with a single space.
    if (c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (c == u' ' && !texte.empty() && texte.back() == u' ') continue;
    texte += c;
  }
  return texte;
}

}  // namespace

// The state of one scan: a cursor in the text and the indexes of the open nodes, while the nodes
// themselves belong to the document. FTexte is only a view, so the string given to the constructor
// must outlive the object and stay unchanged. CleanTables uses neither cursor nor indexes and can
// run on a fresh object.
class THtmlDocument::TAnalyseur {
 public:
  TAnalyseur(THtmlDocument& ADocument, StringView ATexte) : FDoc(ADocument), FTexte(ATexte) {}

  void Parcourir();
  // Stray nodes of tables and rows moved before their table, or freed, in one pass.
  void CleanTables();

 private:
  THtmlContent* Suivre(std::vector<THtmlContent*>& AIndex) const;
  // The cast holds because Indexer puts nothing but THtmlBlock nodes in FBlocsOuverts.
  THtmlBlock* LastOpenBlock() { return static_cast<THtmlBlock*>(Suivre(FBlocsOuverts)); }
  THtmlContent* LastOpenContainer() { return Suivre(FConteneursOuverts); }
  // Shows the observer, when one is set, the open block and container as they stand before a node
  // is added. Either pointer is null when nothing is open.
  void Temoigner() {
    if (FDoc.TemoinAnalyse) FDoc.TemoinAnalyse(LastOpenBlock(), LastOpenContainer());
  }
  void SkipTo(char16_t ACaractere);
  void SkipToTagStart();
  String ReadTagName(StringView AArrets);
  void AddText(size_t ADebut, size_t AFin);
  THtmlContent* CreateNodeForTag(const String& ANom);
  void Indexer(THtmlContent* ANoeud);
  void CloseTag(const String& ANom);
  static void CloseSubtree(THtmlContent* ANoeud);

  THtmlDocument& FDoc;
  StringView FTexte;
  size_t FCurseur = 0;
  // The open nodes in flat-list order; a node closed since is dropped when it reaches the end.
  std::vector<THtmlContent*> FConteneursOuverts, FBlocsOuverts;
  // Subscripted directly by the tag kind, so each kind that FindBlockTag or FindInlineTag can
  // return must be lower than the size of its table.
  std::array<std::vector<THtmlContent*>, kBalisesBloc.size()> FBlocsParGenre;
  std::array<std::vector<THtmlContent*>, kBalisesEnLigne.size()> FEnLigneParGenre;
};

// Closing a node leaves the indexes alone; closed entries are dropped here, once they are last.
// Each entry is pushed once and popped at most once, which keeps the total cost linear. Null means
// that no node of this index is open.
THtmlContent* THtmlDocument::TAnalyseur::Suivre(std::vector<THtmlContent*>& AIndex) const {
  while (!AIndex.empty() && AIndex.back()->FState != opened) AIndex.pop_back();
  return AIndex.empty() ? nullptr : AIndex.back();
}

void THtmlDocument::TAnalyseur::SkipTo(char16_t ACaractere) {
  // A missing character gives npos, brought back to the text size: the cursor then stands at the
  // end, never beyond it.
  const size_t trouve = std::min(FTexte.find(ACaractere, FCurseur), FTexte.size());
  FDoc.FStatistiques.PasAnalyse += static_cast<int64_t>(trouve - FCurseur);
  FCurseur = trouve;
}

// Expects the cursor on a "<" or at the end. In "a < b <i>" the first "<" is followed by a space,
// so the cursor goes on to the one before "i". The rejected "<" stays in the text run, whose start
// Parcourir has not moved.
void THtmlDocument::TAnalyseur::SkipToTagStart() {
  while (FCurseur < FTexte.size() && !EstDebutBalise(FTexte, FCurseur + 1)) {
    ++FCurseur;
    SkipTo(u'<');
  }
}

// Leaves the cursor on the stop character, so the attributes or the ">" can be read from there. A
// name that the text ends before any stop character comes back empty, and the callers then neither
// create nor close a node.
String THtmlDocument::TAnalyseur::ReadTagName(StringView AArrets) {
  const size_t debut = FCurseur;
  const size_t fin = FTexte.find_first_of(AArrets, FCurseur);
  FCurseur = std::min(fin, FTexte.size());
  FDoc.FStatistiques.PasAnalyse += static_cast<int64_t>(FCurseur - debut);
  if (fin == StringView::npos) return {};
  return MinusculesInvariantes(FTexte.substr(debut, fin - debut));
}

void THtmlDocument::TAnalyseur::Parcourir() {
  size_t debutTexte = 0;
  while (FCurseur < FTexte.size()) {
    SkipTo(u'<');
    SkipToTagStart();
    // Done before the end test, otherwise the text after the last tag would be lost.
    if (debutTexte < FCurseur) AddText(debutTexte, FCurseur);
    if (FCurseur >= FTexte.size()) break;
    ++FCurseur;
    if (FCurseur < FTexte.size() && FTexte[FCurseur] == u'/') {
      ++FCurseur;
      CloseTag(ReadTagName(u" >"));
      SkipTo(u'>');
      FCurseur = std::min(FCurseur + 1, FTexte.size());
      debutTexte = FCurseur;
      continue;
    }
    THtmlContent* noeud = CreateNodeForTag(ReadTagName(u" />"));
    // The slice for ReadAttributes starts at the character that ended the name and includes the
    // ">": for "<a href=x>" it is " href=x>". Without a ">" it runs to the end of the text.
    const size_t debutAttributs = FCurseur;
    SkipTo(u'>');
    FCurseur = std::min(FCurseur + 1, FTexte.size());
    debutTexte = FCurseur;
    if (noeud != nullptr)
      FDoc.FStatistiques.PasAnalyse +=
          ReadAttributes(*noeud, FTexte.substr(debutAttributs, FCurseur - debutAttributs));
  }
}

void THtmlDocument::TAnalyseur::AddText(size_t ADebut, size_t AFin) {
  Temoigner();
  FDoc.FStatistiques.PasAnalyse += static_cast<int64_t>(AFin - ADebut);
  THtmlContent* conteneur = LastOpenContainer();
  if (conteneur == nullptr) conteneur = &FDoc;
  const String texte = NettoyerTexte(FTexte.substr(ADebut, AFin - ADebut), *conteneur);
  if (texte.empty()) return;
  // An option holds its text itself; other containers receive a text child. A later run in the
  // same open option replaces the earlier one.
  THtmlInLine* cible = TestInLineType(conteneur, TypeHtmlsInLine{hiOption})
                           ? static_cast<THtmlInLine*>(conteneur)
                           : conteneur->AddInlineChild(hiText);
  if (cible == nullptr) return;
  try {
    cible->FClearText = DecoderEntitesNommees(texte, FDoc.FEntitesHtml, false);
  } catch (const Exception&) {
    // An unknown or unended entity: the run keeps its former text.
  }
}

// A block goes under the innermost open block, passing over inline elements still open; an inline
// element goes under the innermost open container of either kind. With nothing open the document
// is the parent. An unknown name creates nothing, and the text that follows joins the container
// already open.
THtmlContent* THtmlDocument::TAnalyseur::CreateNodeForTag(const String& ANom) {
  if (ANom.empty()) return nullptr;
  TypeHtmlBlock genreBloc;
  TypeHtmlInLine genreEnLigne;
  THtmlContent* noeud = nullptr;
  if (FindBlockTag(ANom, genreBloc)) {
    Temoigner();
    THtmlBlock* parent = LastOpenBlock();
    noeud = (parent != nullptr ? parent : &FDoc)->AddBlockChild(genreBloc);
  } else if (FindInlineTag(ANom, genreEnLigne)) {
    Temoigner();
    THtmlContent* parent = LastOpenContainer();
    noeud = (parent != nullptr ? parent : &FDoc)->AddInlineChild(genreEnLigne);
  }
  if (noeud != nullptr) Indexer(noeud);
  return noeud;
}

void THtmlDocument::TAnalyseur::Indexer(THtmlContent* ANoeud) {
  // A node that is not open once created enters no index, so it cannot become the parent of what
  // follows.
  if (ANoeud->FState != opened) return;
  FConteneursOuverts.push_back(ANoeud);
  if (const auto* bloc = dynamic_cast<const THtmlBlock*>(ANoeud)) {
    FBlocsOuverts.push_back(ANoeud);
    FBlocsParGenre[bloc->BlockType()].push_back(ANoeud);
  } else {
    FEnLigneParGenre[static_cast<THtmlInLine*>(ANoeud)->InLineType()].push_back(ANoeud);
  }
}

// Closes the latest open node of that kind with all it contains, even if others were opened since:
// in "<b><i></b>" the "i" is closed along with the "b". Without an open match, a block end tag
// falls back on the document, whereas an inline one is ignored.
void THtmlDocument::TAnalyseur::CloseTag(const String& ANom) {
  if (ANom.empty() || FDoc.FFlatChildNodes.empty()) return;
  TypeHtmlBlock genreBloc;
  TypeHtmlInLine genreEnLigne;
  if (FindBlockTag(ANom, genreBloc)) {
    THtmlContent* cible = Suivre(FBlocsParGenre[genreBloc]);
    CloseSubtree(cible != nullptr ? cible : &FDoc);
  } else if (FindInlineTag(ANom, genreEnLigne)) {
    if (THtmlContent* cible = Suivre(FEnLigneParGenre[genreEnLigne])) CloseSubtree(cible);
  }
}

void THtmlDocument::TAnalyseur::CloseSubtree(THtmlContent* ANoeud) {
  // While parsing, a closed node has only closed descendants: each node is closed once.
  std::vector<THtmlContent*> pile{ANoeud};
  // An explicit stack, so that deeply nested markup does not deepen the call stack.
  while (!pile.empty()) {
    THtmlContent* noeud = pile.back();
    pile.pop_back();
    if (noeud->FState == closed) continue;
    noeud->FState = closed;
    for (const auto& enfant : noeud->FChildNodes) pile.push_back(enfant.get());
  }
}

// Rebuilds the tree from FHTMLString: declarations out, scan, then table clean-up. The string is
// replaced by its version without declarations. Returns false for an empty text or when no node is
// left.
bool THtmlDocument::PrepareDocument() {
  FStatistiques.PrepareTime = 0;
  FStatistiques.DrawingTime = 0;
  // The flat list holds plain pointers to nodes owned by the child lists, so the two are emptied
  // together.
  ViderEnfants();
  FFlatChildNodes.clear();
  FStatistiques.WordsSelected = false;
  FStatistiques.PasAnalyse = 0;
  UpdateCanvasFontRatio();
  if (FHTMLString.empty()) return false;
  if (OnBackgroundReady) FColors[fcsBkg] = clNone;
  const int64_t debut = Horloge().Tick();
  FDocument = this;
  // Shared by the normal end and the failing clean-up, so the document is closed and timed in both
  // cases.
  const auto terminer = [this, debut] {
    FState = closed;
    FStatistiques.PrepareTime =
        static_cast<double>(Horloge().Tick() - debut) / kMillisecondesParJour;
    return !FFlatChildNodes.empty();
  };
  try {
    FHTMLString = SansDeclarations(FHTMLString, FStatistiques.PasAnalyse);
    // The document must be open during the scan: CloseSubtree passes over a closed node, so an end
    // tag that falls back on the document would otherwise close nothing.
    FState = opened;
    TAnalyseur(*this, FHTMLString).Parcourir();
  } catch (const std::exception&) {
    // The parse ends where it failed, keeping the nodes made so far.
  }
  try {
    // Outside the first try, so the tables are also cleaned after an interrupted scan. A failure
    // here does reach the caller, once the document is closed.
    TAnalyseur(*this, FHTMLString).CleanTables();
  } catch (...) {
    terminer();
    throw;
  }
  return terminer();
}

void THtmlDocument::TAnalyseur::CleanTables() {
  // The moves are decided in flat-list order on the parents of the moment, then the child lists
  // and the flat list are rebuilt once.
  std::unordered_set<const THtmlContent*> liberes, deplaces;
  std::unordered_map<const THtmlContent*, std::vector<THtmlContent*>> avant;
  std::unordered_set<THtmlContent*> parentsTouches;
  const auto EjectTableNode = [&](THtmlContent* ANoeud) {
    THtmlContent* parent = ANoeud->FParent;
    parentsTouches.insert(parent);
    // The search starts above the parent. A stray child of a row therefore goes before the table
    // of that row, while a stray direct child of a table needs an outer table and is otherwise
    // freed with its whole subtree.
    for (THtmlContent* a = parent->FParent; a != nullptr; a = a->FParent)
      if (TestBlockType(a, TypeHtmlsBlock{hbTable})) {
        deplaces.insert(ANoeud);
        avant[a].push_back(ANoeud);
        parentsTouches.insert(a->FParent);
        // Changed at once, though the lists are not: nodes met later in the loop must be judged on
        // the new parents.
        ANoeud->FParent = a->FParent;
        ANoeud->FParentBlock = nullptr;
        return;
      }
    std::vector<const THtmlContent*> pile{ANoeud};
    while (!pile.empty()) {
      const THtmlContent* noeud = pile.back();
      pile.pop_back();
      liberes.insert(noeud);
      for (const auto& enfant : noeud->FChildNodes) pile.push_back(enfant.get());
    }
  };
  for (THtmlContent* noeud : FDoc.FFlatChildNodes) {
    if (liberes.contains(noeud)) continue;
    const THtmlContent* parent = noeud->FParent;
    if ((TestBlockType(parent, TypeHtmlsBlock{hbTable}) &&
         !TestBlockType(noeud, TypeHtmlsBlock{hbTr, hbCaption})) ||
        (TestBlockType(parent, TypeHtmlsBlock{hbTr}) &&
         !TestBlockType(noeud, TypeHtmlsBlock{hbTd, hbTh})))
      EjectTableNode(noeud);
  }
  if (parentsTouches.empty()) return;

  std::unordered_map<const THtmlContent*, std::unique_ptr<THtmlContent>> enTransit;
  // Keeps the freed nodes alive until the method returns, when the flat list no longer points to
  // them.
  std::vector<std::unique_ptr<THtmlContent>> aLiberer;
  // Every ejected node is taken out before any list is rebuilt, since the set has no order and a
  // destination may come up before the source.
  for (THtmlContent* parent : parentsTouches)
    for (auto& enfant : parent->FChildNodes)
      if (liberes.contains(enfant.get()))
        aLiberer.push_back(std::move(enfant));
      else if (deplaces.contains(enfant.get()))
        enTransit.emplace(enfant.get(), std::move(enfant));
  // Recursive because a moved node may itself have nodes waiting before it. If table B leaves a
  // row of table A and x leaves a row of B, the result is x, B, A. The lambda receives itself as a
  // parameter in order to call itself.
  const auto placer = [&](const THtmlContent* ANoeud, THtmlContents& AListe, const auto& ASuite) -> void {
    if (const auto attente = avant.find(ANoeud); attente != avant.end())
      for (THtmlContent* deplace : attente->second) {
        ASuite(deplace, AListe, ASuite);
        AListe.push_back(std::move(enTransit.at(deplace)));
      }
  };
  for (THtmlContent* parent : parentsTouches) {
    THtmlContents liste;
    for (auto& enfant : parent->FChildNodes) {
      // An empty slot is a node taken out by the loop above.
      if (enfant == nullptr) continue;
      placer(enfant.get(), liste, placer);
      liste.push_back(std::move(enfant));
    }
    parent->FChildNodes = std::move(liste);
  }

  std::vector<THtmlContent*> plat;
  plat.reserve(FDoc.FFlatChildNodes.size());
  // Same placement as for the child lists. Only the moved node changes position here; its
  // descendants keep theirs in the flat list unless they are moved themselves.
  const auto placerPlat = [&](const THtmlContent* ANoeud, const auto& ASuite) -> void {
    if (const auto attente = avant.find(ANoeud); attente != avant.end())
      for (THtmlContent* deplace : attente->second) {
        ASuite(deplace, ASuite);
        plat.push_back(deplace);
      }
  };
  for (THtmlContent* noeud : FDoc.FFlatChildNodes) {
    if (liberes.contains(noeud) || deplaces.contains(noeud)) continue;
    placerPlat(noeud, placerPlat);
    plat.push_back(noeud);
  }
  FDoc.FFlatChildNodes = std::move(plat);
}
