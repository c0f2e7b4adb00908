// The HTML viewer's context menu and the aids of the developers who write the console's HTML:
// layout borders, the parent chain of a node, the source and tree debugger windows of the
// developer tools, a copy for the browser, and the document as plain text.

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Controles/InterfacesFiche.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Affichage/Widgets/ZoneVisionneuse.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

// Indexed by TypeEntreeMenu: CreerMenu reads one label for each position up to emTexteBrut, so a
// new entry must be inserted at the same place in both lists.
constexpr StringView kLibellesMenu[] = {u"Afficher les contours des blocs",
                                        u"Afficher les contours des inlines",
                                        u"Afficher les parents",
                                        u"Voir debugger",
                                        u"Voir le source",
                                        u"SaveToFile",
                                        u"Extraire le texte",
                                        u"Navigation automatique",
                                        u"Recharger",
                                        u"-",
                                        u"Copier la sélection",
                                        u"Transformer en texte brut"};

constexpr StringView kFinLigne = u"\r\n";
// Counts the horizontal bars only; with its two corners a frame edge is 51 characters long.
constexpr int32_t kLargeurCadre = 49;

// Every debug window of every viewer opens where the last one closed.
TRect& RectFenetresDebogage() {
  // Starts empty, which PlacerFenetre reads as "no window closed yet"; it lasts as long as the
  // process and is not saved.
  static TRect rect{};
  return rect;
}

// Can be null, so callers test it before asking for a debug window.
IPtr<IInstanciateursServicesComposants> Fournisseur() { return InstanciateursServicesComposants(); }

// With no remembered rectangle the window keeps its left and top and takes 800 by 600, scaled to
// the current DPI. Afterwards it gets the remembered rectangle, through PlacerFenetreDebogage for
// a form that supports IKzForm.
void PlacerFenetre(TControl& AFenetre) {
  const TRect& rect = RectFenetresDebogage();
  if (IsRectEmpty(rect))
    AFenetre.SetBounds(AFenetre.GetLeft(), AFenetre.GetTop(), ValeurSelonDPICourant(800),
                       ValeurSelonDPICourant(600));
  else if (Supports<IKzForm>(&AFenetre))
    PlacerFenetreDebogage(AFenetre, rect);
  else
    AFenetre.SetBoundsRect(rect);
}

String Repete(StringView AMotif, int32_t ANombre) {
  String texte;
  for (int32_t i = 0; i < ANombre; ++i) texte += AMotif;
  return texte;
}

// Adds a break only to text that lacks one, so repeated calls never produce an empty line and an
// empty text stays empty.
void TerminerLigne(String& ATexte) {
  if (!ATexte.empty() && !ATexte.ends_with(kFinLigne)) ATexte += kFinLigne;
}

// Everything up to the space character counts as blank, tabs and line breaks included, and so does
// an empty text; a no-break space (U+00A0) counts as text.
bool TexteBlanc(StringView ATexte) {
  for (const char16_t c : ATexte)
    if (c > u' ') return false;
  return true;
}

}  // namespace

void TKzCustomHTMLViewer::CreerMenu() {
  FMenu = CreerComposant<TPopupMenu>(this);
  for (int32_t i = 0; i <= emTexteBrut; ++i) {
    auto* entree = CreerComposant<TMenuItem>(FMenu);
    entree->Caption = String(kLibellesMenu[i]);
    // The position doubles as the command number: CliquerEntree switches on it.
    entree->Tag = i;
    // The automatic navigation entry gets no handler because it only reflects whether the debugger
    // is open; GetCommandesDebug also leaves out entries without one.
    if (i != emSeparateur && i != emNavigationAuto)
      entree->OnClick = TNotifyEvent(this, &TKzCustomHTMLViewer::CliquerEntree);
    FMenu->GetItems()->Add(entree);
  }
  FMenu->GetItems()->GetItems(emNavigationAuto)->Enabled = false;
  PopupMenu = FMenu;
}

void TKzCustomHTMLViewer::PreparerMenuContextuel(TPoint AEcran) {
  // Kept because the pointer has moved on by the time an entry is clicked; AfficherParents and
  // ExtraireTexteNoeud look up their node at this point.
  FPointMenu = FSurface->ScreenToClient(AEcran);
  const bool debug = OptionsLibrairies().debug;
  TMenuItem& racine = *FMenu->GetItems();
  // The blanket setting has to come first: the lines after it override it for the separator and
  // the copy entry.
  for (int32_t i = 0; i <= emTexteBrut; ++i) racine.GetItems(i)->Visible = debug;
  racine.GetItems(emSeparateur)->Visible = true;
  TMenuItem& copier = *racine.GetItems(emCopierSelection);
  copier.Visible = SelectText;
  copier.Enabled = !FRunsSelectionnes.empty();
  // Called last, so the handler can still change the states set above.
  if (OnBeforePopup) OnBeforePopup(this);
}

// The list is empty while the menu has not been created.
std::unique_ptr<TDbgCommandList> TKzCustomHTMLViewer::GetCommandesDebug() {
  auto commandes = std::make_unique<TDbgCommandList>();
  if (!FMenu) return commandes;
  for (int32_t i = 0; i < FMenu->GetItems()->GetCount(); ++i) {
    TMenuItem& entree = *FMenu->GetItems()->GetItems(i);
    if (entree.IsLine() || !entree.OnClick) continue;
    // The command clicks the menu entry itself, so check marks and actions behave as they do from
    // the menu. It finds the entry by position and holds a plain pointer to the viewer, so it must
    // not be run after the viewer is gone.
    commandes->AjouterCommande(
        entree.Caption,
        [this](const TDbgCommand& ACmd) { FMenu->GetItems()->GetItems(ACmd.Tag)->Click(); }, i);
  }
  return commandes;
}

void TKzCustomHTMLViewer::CliquerEntree(TObject* ASender) {
  TMenuItem& entree = *static_cast<TMenuItem*>(ASender);
  switch (entree.Tag) {
    case emContoursBlocs:
    case emContoursInlines:
      // Toggled before the redraw, since ContoursDebogage takes its answer from the check marks.
      entree.SetChecked(!entree.GetChecked());
      DessinerSurcouches();
      break;
    case emParents:
      AfficherParents();
      break;
    case emDebogueur:
      entree.SetChecked(!entree.GetChecked());
      AfficherDebogueur(entree.GetChecked());
      break;
    case emSource:
      VoirSource();
      break;
    case emEnregistrer:
      EnregistrerPourNavigateur();
      break;
    case emExtraireTexte:
      ExtraireTexteNoeud();
      break;
    case emRecharger:
      Recharger();
      break;
    case emCopierSelection:
      Clipboard()->SetAsText(TexteSelectionne());
      break;
    case emTexteBrut:
      Clipboard()->SetAsText(TexteBrut());
      break;
    default:
      break;
  }
}

// Without a menu the two output parameters are left untouched, so a caller may rely on them only
// if it initialised them or got true.
bool TKzCustomHTMLViewer::ContoursDebogage(bool& ABlocs, bool& AInlines) const {
  if (!FMenu) return false;
  ABlocs = FMenu->GetItems()->GetItems(emContoursBlocs)->GetChecked();
  AInlines = FMenu->GetItems()->GetItems(emContoursInlines)->GetChecked();
  return ABlocs || AInlines;
}

void TKzCustomHTMLViewer::AfficherParents() {
  THtmlContent* noeud = nullptr;
  if (!FDocument.HitTest(FPointMenu.X, FPointMenu.Y, noeud) || !noeud) return;
  TCanvas& canvas = *FSurface->GetTampon()->GetCanvas();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(clMaroon);
  canvas.GetFont()->SetColor(clWhite);
  // The walk stops before the node that has no parent, so the root is never framed. Frames are all
  // drawn before the first label; in a single pass, a parent's frame could cut through a label
  // already written.
  for (THtmlContent* n = noeud; n && n->GetParent(); n = n->GetParent())
    canvas.FrameRect(n->ZoneRect());
  int32_t niveau = 1;
  for (THtmlContent* n = noeud; n && n->GetParent(); n = n->GetParent(), ++niveau) {
    const String libelle =
        n->GetId().empty() ? Format(u"%d", {niveau}) : Format(u"%d [%s]", {niveau, n->GetId()});
    const TRect zone = n->ZoneRect();
    const TSize taille = canvas.TextExtent(libelle);
    // Centres the label: a zone starting at 100 and 200 wide with a 40 wide label gives 100 + (200
    // - 40) / 2 = 180. A label wider than its zone sticks out on both sides.
    const int32_t milieuX = zone.Left + (zone.Width() - taille.cx) / 2;
    const int32_t milieuY = zone.Top + (zone.Height() - taille.cy) / 2;
    // Nested zones often share nearly the same rectangle, so successive levels take different
    // spots: level 1 goes left, 2 top centre, 3 right, and 4 comes back to the left.
    switch ((niveau - 1) % 3) {
      case 0:
        canvas.TextOut(zone.Left, milieuY, libelle);
        break;
      case 1:
        canvas.TextOut(milieuX, zone.Top, libelle);
        break;
      default:
        canvas.TextOut(zone.Right - taille.cx, milieuY, libelle);
        break;
    }
  }
  FSurface->CopierTampon();
}

// Draws straight on the surface's canvas and not in its buffer, so the next copy of the buffer
// wipes the outline without any layout.
void TKzCustomHTMLViewer::DessinerContourNoeud(THtmlContent& ANoeud) {
  TCanvas& ecran = *FSurface->GetCanvas();
  ecran.GetPen()->SetWidth(2);
  // A clear brush makes Rectangle draw the outline alone; a solid one would paint over the node's
  // content.
  ecran.GetBrush()->SetStyle(bsClear);
  ecran.GetPen()->SetColor(ANoeud.EnBloc() ? clRed : clLime);
  if (ANoeud.Rects().empty())
    ecran.Rectangle(ANoeud.ZoneRect());
  else
    for (const TRect& rect : ANoeud.Rects()) ecran.Rectangle(rect);
}

// Does nothing when the provider, the window maker or the window itself is not available.
void TKzCustomHTMLViewer::VoirSource() {
  const IPtr<IInstanciateursServicesComposants> fournisseur = Fournisseur();
  if (!fournisseur) return;
  const IPtr<IInstanciateurMemoDebugger> instanciateur =
      fournisseur->GetInstanciateurMemoDebugger();
  const IPtr<IHTMLMemoDebug> memo = instanciateur ? instanciateur->CreerMemo(this) : nullptr;
  if (!memo) return;
  // Text handed back by the source window replaces the whole document through SetHtml.
  memo->AfficherSource(FDocument.GetHTMLString(), RectFenetresDebogage(),
                       [this](const String& ATexte) { SetHtml(ATexte); });
}

void TKzCustomHTMLViewer::ExtraireTexteNoeud() {
  THtmlContent* noeud = nullptr;
  if (!FDocument.HitTest(FPointMenu.X, FPointMenu.Y, noeud) || !noeud) return;
  const IPtr<IInstanciateursServicesComposants> fournisseur = Fournisseur();
  if (!fournisseur) return;
  const IPtr<IInstanciateurMemoDebugger> instanciateur =
      fournisseur->GetInstanciateurMemoDebugger();
  const IPtr<IHTMLMemoDebug> memo = instanciateur ? instanciateur->CreerMemo(this) : nullptr;
  // No callback here, unlike VoirSource: this text is only a fragment, and passing it to SetHtml
  // would replace the document with it.
  if (memo) memo->AfficherSource(GetNodeText(noeud), RectFenetresDebogage(), nullptr);
}

// The temporary folder is the console's own, not the machine's shared one.
String TKzCustomHTMLViewer::EnregistrerPourNavigateur() {
  const String dossier = DossierTemporaireApplication();
  if (dossier.empty()) return {};
  const double maintenant = UTCMsEnDateTime(UTCMsEnHeureLocale(Horloge().UTCMs()), true);
  // The date pattern avoids colons, which Windows file names refuse: 14:05:09 ends as "14h05 09".
  // Two saves within the same second get the same name.
  const String nom = NormaliserNomFichier(
      Format(u"Html %s - %s.html",
             {Application()->GetName(), FormatDateTime(u"ddd dd mmm hh\"h\"nn ss", maintenant)}));
  // Joined without a separator, so the folder must already end with one.
  const String fichier = dossier + nom;
  try {
    FDocument.SaveToFile(fichier);
  } catch (const Exception&) {
    // A failed save returns before the desktop is asked to open anything.
    return {};
  }
  OuvrirDansBureau(fichier);
  return fichier;
}

// Showing needs a prepared document; when it is not ready, the request takes the closing branch
// instead. An existing debugger is reused, and a window already visible is left where it is.
void TKzCustomHTMLViewer::AfficherDebogueur(bool AAfficher) {
  const IPtr<IInstanciateursServicesComposants> fournisseur = Fournisseur();
  if (AAfficher && !fournisseur) return;
  if (AAfficher && FDocument.DocumentReady()) {
    if (!FDebogueur) {
      const IPtr<IInstanciateurTVDebugger> instanciateur =
          fournisseur->GetInstanciateurTVDebugger();
      if (instanciateur) FDebogueur = instanciateur->CreerDebugger(this);
    }
    TCustomForm* fenetre = FDebogueur ? FDebogueur->GetFiche() : nullptr;
    if (fenetre && !fenetre->GetVisible()) {
      const TCloseEvent fermeture(this, &TKzCustomHTMLViewer::FermetureDebogueur);
      // A form that offers IWindowForm receives the close handler through that interface, any
      // other directly; either way FermetureDebogueur must learn of the closing to drop the
      // reference.
      if (IPtr<IWindowForm> fiche = Supports<IWindowForm>(FDebogueur.get()))
        fiche->SetOnClose(fermeture);
      else
        fenetre->OnClose = fermeture;
      FDebogueur->RafraichirArbre();
      fenetre->Show();
      PlacerFenetre(*fenetre);
    }
  } else if (FDebogueur) {
    // The window is fetched first, as it is reached through FDebogueur, and the reference is
    // released while the window still exists.
    TCustomForm* fenetre = FDebogueur->GetFiche();
    FDebogueur = nullptr;
    if (fenetre) Detruire(fenetre);
  }
  MettreAJourEtatsDebogueur();
}

void TKzCustomHTMLViewer::FermetureDebogueur(TObject* ASender, TCloseAction& AAction) {
  // The form frees itself once closed, so only the reference is dropped here, with no call to
  // Detruire.
  AAction = caFree;
  if (auto* fenetre = dynamic_cast<TControl*>(ASender))
    RectFenetresDebogage() = fenetre->GetBoundsRect();
  FDebogueur = nullptr;
  MettreAJourEtatsDebogueur();
}

// FDebogueur must not be null: the caller checks that the debugger is open. Where no node is hit,
// the previous selection stays.
void TKzCustomHTMLViewer::SuivreDansDebogueur(int32_t AX, int32_t AY) {
  THtmlContent* noeud = nullptr;
  if (!FDocument.HitTest(AX, AY, noeud) || !noeud) return;
  FDebogueur->SelectionnerContenu(noeud);
  DessinerContourNoeud(*noeud);
}

void TKzCustomHTMLViewer::MettreAJourEtatsDebogueur() {
  if (FMenu) {
    TMenuItem& navigation = *FMenu->GetItems()->GetItems(emNavigationAuto);
    navigation.Enabled = FDebogueur != nullptr;
    navigation.SetChecked(FDebogueur != nullptr);
    FMenu->GetItems()->GetItems(emDebogueur)->SetChecked(FDebogueur != nullptr);
  }
  // Copying the buffer back removes an outline left on the screen by DessinerContourNoeud.
  if (GetParent()) FSurface->CopierTampon();
}

String TKzCustomHTMLViewer::TexteBrut() {
  if (!FDocument.DocumentReady()) FDocument.PrepareDocument();
  String texte;
  AjouterTexteNoeud(texte, FDocument);
  return texte;
}

// Walks the tree depth first. Each block's text is built in a string of its own, so that it can be
// dropped when blank, bulleted or framed before it joins the parent's.
void TKzCustomHTMLViewer::AjouterTexteNoeud(String& ATexte, const THtmlContent& ANoeud) const {
  for (const auto& enfant : ANoeud.GetChildNodes()) {
    if (const THtmlBlock* bloc = const_cast<THtmlContent&>(*enfant).EnBloc()) {
      if (bloc->EstBloc(TypeHtmlsBlock{hbHead, hbMeta, hbScript, hbLink})) continue;
      const bool cellule = bloc->EstBloc(TypeHtmlsBlock{hbTd});
      // Cells do not start a line, which keeps a row on one line. For other blocks this happens
      // before their text is known, so even a blank block separates its neighbours.
      if (!cellule) TerminerLigne(ATexte);
      String texte;
      AjouterTexteNoeud(texte, *bloc);
      // A blank cell is dropped along with its bar, so rows of one table may show different
      // numbers of bars.
      if (TexteBlanc(texte)) continue;
      if (bloc->EstBloc(TypeHtmlsBlock{hbLi})) texte = u"● " + texte;
      if (bloc->EstBloc(TypeHtmlsBlock{hbTable, hbFieldSet})) {
        // The top edge goes in before the loop, so its own line break is the first one found and
        // the first content line gets its bar. A row with cells A and B reads " A│  B│ " and comes
        // out as "│  A│  B│ ". Lines are neither padded nor cut, hence no right border.
        texte = u"┌" + Repete(u"─", kLargeurCadre) + u"┐" + String(kFinLigne) + texte;
        String cadre;
        for (size_t debut = 0;;) {
          const size_t fin = texte.find(kFinLigne, debut);
          if (fin == String::npos) {
            cadre += texte.substr(debut);
            break;
          }
          // Puts a bar after every break, including those of a table nested inside, whose frame
          // therefore sits within this one.
          cadre += texte.substr(debut, fin - debut) + String(kFinLigne) + u"│ ";
          debut = fin + kFinLigne.size();
        }
        texte = cadre;
        TerminerLigne(texte);
        texte += u"└" + Repete(u"─", kLargeurCadre) + u"┘" + String(kFinLigne);
      } else if (cellule) {
        texte += u"│ ";
      }
      ATexte += texte;
      continue;
    }
    const THtmlInLine* enLigne = enfant->EnLigne();
    if (!enLigne) continue;
    switch (enLigne->InLineType()) {
      case hiBr:
        // Added unconditionally, unlike TerminerLigne, so consecutive breaks keep their empty
        // lines.
        ATexte += kFinLigne;
        break;
      case hiHr:
        // Two more than the frame's bars, to match the 51 characters of an edge with its corners.
        ATexte += Repete(u"─", kLargeurCadre + 2) + String(kFinLigne);
        break;
      case hiText:
        // Keeps neighbouring runs apart. The space is also added at the start of a text or line;
        // TexteBlanc ignores it when the run is empty.
        if (!ATexte.ends_with(u' ')) ATexte += u' ';
        ATexte += enLigne->GetClearText();
        break;
      default:
        // Other inlines contribute only their children, written into the same string so that
        // spacing carries on from the text before.
        AjouterTexteNoeud(ATexte, *enLigne);
        break;
    }
  }
}
