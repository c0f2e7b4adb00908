// What the drawn document answers: hit tests, one node repainted, plain text, word search and
// debugging frames.
#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Dessin/Html/PasseMiseEnPageHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TableHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"

namespace {

// True as soon as one rectangle holds the point. An empty list gives false, so a node without
// rectangles is not hit.
bool ContientPoint(const std::vector<TRect>& ARects, const TPoint& APoint) {
  return std::any_of(ARects.begin(), ARects.end(),
                     [&APoint](const TRect& R) { return PtInRect(R, APoint); });
}

// The no-break space 0xA0 counts as blank too, so ToPlainText collapses it like an ordinary space.
bool EstBlancTexte(char16_t AC) {
  return AC == u'\t' || AC == u'\n' || AC == u'\r' || AC == u' ' || AC == 0xA0;
}

// The text as searched, and for each of its code units the stored code unit it comes from (one
// more entry for the end): accents removed or case changed may change the length.
struct TTexteNormalise {
  String Texte;
  std::vector<size_t> Origine;
};

// Works character by character rather than on the whole text, because only then is the source
// position of each produced unit known. SearchWords normalises the word and the run with the same
// sensitivities, which is what lets a plain find compare them.
TTexteNormalise Normaliser(StringView ATexte, TypeSearchSensitives ASensibilites) {
  TTexteNormalise resultat;
  for (size_t i = 0; i < ATexte.size();) {
    // A high surrogate goes with the unit after it, so the case and accent functions receive both
    // halves together; one standing last in the text goes alone.
    const size_t longueur =
        i + 1 < ATexte.size() && ATexte[i] >= 0xD800 && ATexte[i] < 0xDC00 ? 2 : 1;
    String caractere(ATexte.substr(i, longueur));
    if (!ASensibilites.Contient(ssCaseSensitive)) caractere = MajusculesInvariantes(caractere);
    if (!ASensibilites.Contient(ssDiacriticsSensitive)) caractere = SupprimerAccents(caractere);
    resultat.Texte += caractere;
    // One entry per produced unit keeps Origine in step with Texte: if the character at 4 becomes
    // two units, 4 is stored twice, and if it vanishes nothing is stored.
    resultat.Origine.insert(resultat.Origine.end(), caractere.size(), i);
    i += longueur;
  }
  // Lets a match that stops at the very end look up its end position, since its start plus its
  // length then equals the size of Texte.
  resultat.Origine.push_back(ATexte.size());
  return resultat;
}

}  // namespace

// Rank counts before position in the list: an input still wins over a block listed after it.
// Within a rank, the node latest in FFlatChildNodes wins. When no node holds the point, the
// document itself is the answer if its first rectangle does. AHtmlContent is null whenever the
// result is false.
bool THtmlDocument::HitTest(int32_t AX, int32_t AY, THtmlContent*& AHtmlContent) const {
  AHtmlContent = nullptr;
  if (!DocumentReady()) return false;
  const TPoint point{AX, AY};
  // One scan from the end keeps the first node found of each rank: controls, text areas, other
  // inlines, blocks. A control ends the scan: nothing ranks before it.
  enum : size_t { rControle, rZoneTexte, rEnLigne, rBloc, rRangs };
  std::array<THtmlContent*, rRangs> trouves{};
  for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it) {
    THtmlContent& noeud = **it;
    if (noeud.FRects.empty()) continue;
    try {
      size_t rang = rBloc;
      bool dedans = false;
      if (const THtmlInLine* enLigne = noeud.EnLigne()) {
        const TypeHtmlInLine genre = enLigne->FInLineType;
        rang = genre == hiInput || genre == hiSelect ? rControle
               : genre == hiTextArea                 ? rZoneTexte
                                                     : rEnLigne;
        dedans = rang == rZoneTexte ? PtInRect(noeud.FRects[0], point)
                                    : ContientPoint(noeud.FRects, point);
        // A text area missed by its first rectangle may still hold the point as an inline.
        if (!dedans && rang == rZoneTexte && ContientPoint(noeud.FRects, point)) {
          rang = rEnLigne;
          dedans = true;
        }
      } else {
        // A table cell has its outer rectangle first and its content area second, so testing the
        // first covers the padding as well.
        dedans = PtInRect(noeud.FRects[0], point);
      }
      if (dedans && trouves[rang] == nullptr) trouves[rang] = &noeud;
      if (trouves[rControle] != nullptr) break;
    } catch (const Exception&) {
    }
  }
  // The slots are in priority order, so the first one filled is the best answer.
  for (THtmlContent* trouve : trouves)
    if (trouve != nullptr) {
      AHtmlContent = trouve;
      return true;
    }
  if (FRects.empty() || !PtInRect(FRects[0], point)) return false;
  AHtmlContent = const_cast<THtmlDocument*>(this);
  return true;
}

// Looks at all the rectangles of a block, where HitTest looks at the first only. Blocks of other
// types are passed over, so they cannot hide the one sought; among the matches, the latest in the
// flat list wins.
bool THtmlDocument::HitTestBlock(int32_t AX, int32_t AY, TypeHtmlsBlock ABlockTypes,
                                 THtmlBlock*& AHtmlBlock) const {
  AHtmlBlock = nullptr;
  if (!DocumentReady()) return false;
  for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it) {
    try {
      if (TestBlockType(*it, ABlockTypes) && ContientPoint((*it)->FRects, TPoint{AX, AY})) {
        AHtmlBlock = static_cast<THtmlBlock*>(*it);
        return true;
      }
    } catch (const Exception&) {
    }
  }
  return false;
}

// Same backward scan as HitTestBlock, but each node is tested by its single ZoneRect instead of
// its list of rectangles.
bool THtmlDocument::HitTestInline(int32_t AX, int32_t AY, TypeHtmlsInLine AInlineTypes,
                                  THtmlInLine*& AHtmlInLine) const {
  AHtmlInLine = nullptr;
  if (!DocumentReady()) return false;
  for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it) {
    try {
      if (TestInLineType(*it, AInlineTypes) && PtInRect((*it)->ZoneRect(), TPoint{AX, AY})) {
        AHtmlInLine = static_cast<THtmlInLine*>(*it);
        return true;
      }
    } catch (const Exception&) {
    }
  }
  return false;
}

// Collects all the nodes at the point instead of the best one. Both lists are emptied first and
// then follow the order of FFlatChildNodes, the reverse of the order in which the hit tests scan
// it.
void THtmlDocument::GetContentsAt(const TPoint& APt, std::vector<THtmlBlock*>& ABlocks,
                                  std::vector<THtmlInLine*>& AInlines) const {
  ABlocks.clear();
  AInlines.clear();
  for (THtmlContent* noeud : FFlatChildNodes) {
    const bool dedans =
        noeud->FRects.empty() ? PtInRect(noeud->ZoneRect(), APt) : ContientPoint(noeud->FRects, APt);
    if (!dedans) continue;
    if (auto* bloc = dynamic_cast<THtmlBlock*>(noeud))
      ABlocks.push_back(bloc);
    else
      AInlines.push_back(static_cast<THtmlInLine*>(noeud));
  }
}

void THtmlDocument::ReDrawNode(THtmlContent& AHC) {
  // The canvas of the last drawing may be gone (a cell drawn on a temporary bitmap).
  if (FCanvas == nullptr || FCanvasVivant.expired()) return;
  // Nothing is repainted for a node whose saved start position lies outside the last drawn area,
  // or for one that has no rectangles.
  if (!PtInRect(FLastDrawRect, AHC.FBckUpTopLeftPos) || AHC.FRects.empty()) return;
  TPasseMiseEnPageHtml(*this, *FCanvas, FDrawOptions).Redessiner(AHC);
}

// Takes the text from the hiText nodes when the document is ready, otherwise from the HTML source
// with its tags removed and its entities decoded. The first non-empty result is kept in
// FPlainText, and while it is there both arguments are ignored.
String THtmlDocument::ToPlainText(bool AForceDecode, bool AFiltrerIndentations) {
  if (!FPlainText.empty()) return FPlainText;
  if (AForceDecode && !DocumentReady()) PrepareDocument();
  String texte;
  if (DocumentReady()) {
    for (const THtmlContent* noeud : FFlatChildNodes)
      if (TestInLineType(noeud, TypeHtmlsInLine{hiText}))
        texte += static_cast<const THtmlInLine*>(noeud)->FClearText;
  } else if (FHTMLString.empty()) {
    return {};
  } else {
    texte = DecoderEntitesNommees(SupprimerBalises(FHTMLString, false), FEntitesHtml, false);
  }
  // Text made only of blanks is left as it is, since the filter would reduce it to nothing.
  if (AFiltrerIndentations && !std::all_of(texte.begin(), texte.end(), EstBlancTexte)) {
    String filtre;
    size_t i = 0;
    while (i < texte.size() && EstBlancTexte(texte[i])) ++i;
    while (i < texte.size()) {
      size_t fin = i;
      while (fin < texte.size() && EstBlancTexte(texte[fin])) ++fin;
      // A run of two or more blanks is reduced to its last one, so "a \n\tb" becomes "a\tb"; a
      // single blank is copied unchanged. Leading blanks have already been skipped.
      if (fin > i + 1) {
        filtre += texte[fin - 1];
        i = fin;
      } else {
        filtre += texte[i++];
      }
    }
    texte = std::move(filtre);
  }
  FPlainText = texte;
  return texte;
}

// Changes the tree: each match is cut out of its text run and placed in a new hiSpan that carries
// the selection colours. The returned nodes are the hiText children of those spans and belong to
// the document, not to the caller.
std::vector<THtmlInLine*> THtmlDocument::SearchWords(const std::vector<String>& AWords,
                                                    TypeSearchSensitives ASensitives) {
  std::vector<THtmlInLine*> resultat;
  PrepareDocument();
  if (!DocumentReady()) return resultat;
  for (const String& mot : AWords) {
    const String cherche = Normaliser(mot, ASensitives).Texte;
    if (cherche.empty()) continue;
    // Read again for each word, so the walk covers the runs in the list when that word begins,
    // then goes from the last index down while runs are being split.
    const size_t compte = FFlatChildNodes.size();
    for (size_t k = compte; k-- > 0;) {
      auto* run = dynamic_cast<THtmlInLine*>(FFlatChildNodes[k]);
      if (run == nullptr || run->FInLineType != hiText || run->FClearText.empty() ||
          run->FParent == nullptr)
        continue;
      String texte = run->FClearText;
      TTexteNormalise normalise = Normaliser(texte, ASensitives);
      THtmlInLine* courant = run;
      for (size_t f = normalise.Texte.find(cherche); f != String::npos;
           f = normalise.Texte.find(cherche)) {
        // Goes back from normalised positions to stored ones, so the cut falls in the original
        // text with its case and accents kept.
        const size_t debut = normalise.Origine[f];
        const size_t fin = normalise.Origine[f + cherche.size()];
        THtmlContent& parent = *courant->FParent;
        const auto position = [&parent](const THtmlContent* ANoeud) {
          const auto& enfants = parent.FChildNodes;
          return static_cast<size_t>(std::find_if(enfants.begin(), enfants.end(),
                                                  [ANoeud](const auto& E) { return E.get() == ANoeud; }) -
                                     enfants.begin());
        };
        // The parse closed the parent; these nodes are the document's own.
        const TypeBlockState etat = parent.FState;
        parent.FState = opened;
        THtmlInLine* span = THtmlInLine::Creer(parent, hiSpan);
        parent.InsererEnfant(position(courant) + 1, parent.DetacherEnfant(span));
        span->FColors[fcsFrame] = clNone;
        span->FColors[fcsBkg] = GetCouleurSelection();
        span->FColors[fcsFont] = GetCouleurTexteSelection();
        span->FInternalUse = true;
        THtmlInLine* trouve = THtmlInLine::Creer(*span, hiText);
        trouve->FClearText = texte.substr(debut, fin - debut);
        trouve->FInternalUse = true;
        span->FState = closed;
        trouve->FState = closed;
        resultat.push_back(trouve);
        const String reste = texte.substr(fin);
        // Text before the match stays in the current run, and text after it goes to a new run
        // behind the span: "abcd" searched for "bc" gives "a", the span with "bc", then "d", where
        // the search continues.
        if (debut > 0) {
          courant->FClearText = texte.substr(0, debut);
          if (!reste.empty()) {
            THtmlInLine* suite = THtmlInLine::Creer(parent, hiText);
            parent.InsererEnfant(position(span) + 1, parent.DetacherEnfant(suite));
            suite->FClearText = reste;
            suite->FInternalUse = true;
            suite->FState = closed;
            courant = suite;
          }
        } else {
          // With nothing before the match, the current run is reused for the remainder and moved
          // behind the span. It is detached in a separate statement because its removal shifts the
          // span's index, which must be read afterwards.
          auto moi = parent.DetacherEnfant(courant);
          parent.InsererEnfant(position(span) + 1, std::move(moi));
          courant->FClearText = reste;
        }
        parent.FState = etat;
        texte = reste;
        // The remainder is normalised afresh, so that Origine counts from the start of the run now
        // being cut.
        normalise = Normaliser(texte, ASensitives);
        if (texte.empty()) break;
      }
    }
  }
  FStatistiques.WordsSelected = !resultat.empty();
  // Nodes were visited from last to first, so reversing puts matches from earlier nodes ahead of
  // those from later ones. With several words, the matches of the last word come first.
  std::reverse(resultat.begin(), resultat.end());
  return resultat;
}

void THtmlDocument::ShowDebugBorders(TCanvas& ACanvas, bool ABlocks, bool AInlines) const {
  if (!FStatistiques.Loaded || (!ABlocks && !AInlines)) return;
  TPen& stylo = *ACanvas.GetPen();
  // A clear brush makes Rectangle draw the outline alone, leaving the content visible.
  ACanvas.GetBrush()->SetStyle(bsClear);
  const auto encadrer = [&ACanvas, &stylo](const std::vector<TRect>& ARects, TColor ACouleur,
                                            TPenStyle AStyle) {
    stylo.SetColor(ACouleur);
    stylo.SetStyle(AStyle);
    for (const TRect& r : ARects) ACanvas.Rectangle(r);
  };
  for (THtmlContent* noeud : FFlatChildNodes) {
    // Set again for each node, because a table raises the width to 2 for its own frame.
    stylo.SetWidth(1);
    if (auto* bloc = dynamic_cast<THtmlBlock*>(noeud)) {
      if (!ABlocks) continue;
      TColor couleur = clAqua;
      if (bloc->BlockType() == hbTable) {
        // Indexed by the value of the layout, so a new layout value needs a colour here. A table
        // that has no manager yet is reported as tlFixed.
        static constexpr TColor kDispositions[]{clRed, clBlue, clGreen};
        couleur = kDispositions[bloc->TableLayout()];
        stylo.SetWidth(2);
      } else if (bloc->BlockType() == hbTd || bloc->BlockType() == hbTh) {
        couleur = clNavy;
      }
      encadrer(bloc->FRects, couleur, psSolid);
      stylo.SetWidth(1);
      encadrer(bloc->FCalcRects, clLime, psDot);
    } else if (AInlines) {
      encadrer(noeud->FRects, clLime, psSolid);
    }
  }
  stylo.SetWidth(1);
  stylo.SetStyle(psSolid);
}
