/*
 * Collects the properties of one control as lines of text and renders them as HTML.
 * RemplirJournalProprietes reads the control and appends ordinary lines or anomalies to the
 * journal, and EnHtml later lays them out in the order they were added. BornesModifiables and
 * TexteAncres turn alignment and anchors into a form that can be shown. Filling does not empty the
 * journal, so Vider must come first when it is reused for another control.
 */
#include "console/outils/JournalProprietesEspion.h"

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "console/outils/ArbreEspionStructure.h"
#include "console/outils/VisibiliteControles.h"

namespace {

String Booleen(bool AValeur) { return AValeur ? u"True" : u"False"; }

// The text is escaped first and passed to Format as an argument, so a percent sign in it is not
// taken for a format code. In the patterns themselves, %% gives the single % of the CSS width.
String CelluleJournal(const TypeLigneJournalEspion& ALigne, bool APremiere) {
  const String texte = EchapperTexteXml(ALigne.Texte, false);
  if (APremiere)
    return Format(ALigne.Anomalie ? u"<td style=\"width: 50%%; color: red;\">%s</td>"
                                  : u"<td style=\"width: 50%%;\">%s</td>",
                  {texte});
  return Format(ALigne.Anomalie ? u"<td style=\"color: red;\">%s</td>" : u"<td>%s</td>", {texte});
}

}  // namespace

// The name is padded on the left to 13 characters: "Tag" gets ten spaces before it. A longer name
// is kept whole.
void TJournalEspion::AjouterLigneLog(StringView ANom, StringView AValeur) {
  FLignes.push_back({Format(u"%13s : %s", {String(ANom), String(AValeur)}), false});
}

void TJournalEspion::AjouterAnomalie(StringView ATexte) {
  FLignes.push_back({String(ATexte), true});
}

String TJournalEspion::EnHtml() const {
  String html = u"<table style=\"width: 100%;\">";
  // Takes the lines two by two: five lines give the rows 0-1, 2-3 and 4 alone, the last with a
  // single cell. An empty journal gives a table without rows.
  for (size_t i = 0; i < FLignes.size(); i += 2) {
    String cellules = CelluleJournal(FLignes[i], true);
    if (i + 1 < FLignes.size()) cellules += CelluleJournal(FLignes[i + 1], false);
    html += u"<tr>" + cellules + u"</tr>";
  }
  return html + u"</table>";
}

// For alTop, Left and Width become false while Top and Height stay true; alLeft gives the reverse.
// alClient locks all four, and alNone and alCustom leave all four free.
TypeBornesModifiables BornesModifiables(TAlign AAlign) {
  TypeBornesModifiables bornes;
  bornes.Left = bornes.Width = AAlign != alTop && AAlign != alBottom && AAlign != alClient;
  bornes.Top = bornes.Height = AAlign != alLeft && AAlign != alRight && AAlign != alClient;
  return bornes;
}

String TexteAncres(TAnchors AAncres) {
  String texte;
  constexpr std::pair<TAnchors, StringView> kNoms[] = {
      {akLeft, u"akLeft,"}, {akTop, u"akTop,"}, {akRight, u"akRight,"}, {akBottom, u"akBottom,"}};
  for (const auto& [ancre, nom] : kNoms)
    if (AAncres & ancre) texte += nom;
  // Each name brings its own comma, so only the last one has to go. With no anchor set there is
  // nothing to remove.
  if (!texte.empty()) texte.pop_back();
  return texte;
}

void RemplirJournalProprietes(TControl& AControle, TJournalEspion& AJournal) {
  TFont& police = *AControle.GetFont();
  AJournal.AjouterLigneLog(u"ParentFont", Booleen(AControle.GetParentFont()));
  AJournal.AjouterLigneLog(
      u"Font", Format(u"%s (%d) %dpx, %s", {police.GetName(), police.GetSize(), police.GetHeight(),
                                            LibelleCouleur(police.GetColor())}));
  if (!AControle.GetHint().empty()) {
    AJournal.AjouterLigneLog(u"Hint", AControle.GetHint());
    if (!AControle.GetShowHint())
      AJournal.AjouterAnomalie(u"Hint sans ShowHint :" + AControle.GetHint());
  }
  if (EstDelegueSansPlacement(&AControle))
    AJournal.AjouterAnomalie(u"Il faut placer ce ctrl avec DelegateCtrlPos");
  const TAlign alignement = AControle.GetAlign();
  // Only unaligned controls have their anchors examined. With alNone, exactly left and top gives
  // an ordinary line and any other set an anomaly; alCustom is an anomaly whatever the anchors.
  if (alignement == alNone || alignement == alCustom) {
    const String ancres = TexteAncres(AControle.GetAnchors());
    if (alignement == alCustom || AControle.GetAnchors() != (akLeft | akTop))
      AJournal.AjouterAnomalie(Format(u"Anchors incompatible DPI ! [%s]", {ancres}));
    else
      AJournal.AjouterLigneLog(u"Anchors", ancres);
  } else {
    AJournal.AjouterLigneLog(u"Anchors", u"Align");
  }
  AJournal.AjouterLigneLog(u"CurrentPPI", Format(u"%d", {PpiFiche(AControle)}));
  AJournal.AjouterLigneLog(u"Tag", Format(u"%d", {static_cast<int64_t>(AControle.Tag)}));
  if (AControle.GetColor() == police.GetColor())
    AJournal.AjouterAnomalie(u"Couleur Font = Arrière-plan !!!");
  if (auto* fenetre = dynamic_cast<TWinControl*>(&AControle)) {
    AJournal.AjouterLigneLog(u"TabOrder", Format(u"%d", {fenetre->GetTabOrder()}));
    // The handle is read only once it is allocated, because in the VCL reading it creates the
    // window, and the log would then change the control it describes.
    AJournal.AjouterLigneLog(u"Handle",
                             fenetre->HandleAllocated()
                                 ? Format(u"%d", {static_cast<int64_t>(fenetre->GetHandle())})
                                 : String(u"NOT ALLOCATED"));
    if (EstDesynchroniseVcl(fenetre))
      AJournal.AjouterAnomalie(u"Desynchronisation Vcl Enabled/Visible !");
    if (EstSeulEnfantAlClient(fenetre)) AJournal.AjouterAnomalie(u"Contrôle seul AlClient");
  }
  const TSizeConstraints& limites = AControle.GetConstraints();
  // One non-zero limit is enough to log all four, so a 0 in the line stands for a limit that is
  // not set.
  if (limites.MinWidth || limites.MaxWidth || limites.MinHeight || limites.MaxHeight)
    AJournal.AjouterLigneLog(u"Constraints", Format(u"W(%d > %d) , H(%d > %d )",
                                                    {limites.MinWidth, limites.MaxWidth,
                                                     limites.MinHeight, limites.MaxHeight}));
}
