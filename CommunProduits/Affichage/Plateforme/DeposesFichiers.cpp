/*
 * Turns the toolkit's drag events on a host window into calls on its registered IDropTarget or,
 * failing one, into a WM_DROPFILES message. Two tables keyed by window handle say which of the two
 * applies, and a target takes precedence over plain acceptance. The dragged paths are filtered
 * once on entry, wrapped in a data object and held in a global until the drag leaves or drops. The
 * target's answer travels back through an effect mask that starts as what the source allows and
 * ends as the toolkit's drop action.
 */
#include "CommunProduits/Affichage/Plateforme/DeposesFichiers.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <map>
#include <set>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The header only declares this type, so other code reads the paths through DragQueryFile.
struct TFichiersDeposes {
  std::vector<String> Chemins;
};

namespace {

std::map<HWND, IPtr<IDropTarget>> GCibles;
std::set<HWND> GAcceptentFichiers;
IPtr<IDataObject> GDonneesEnCours;  // the drag over a registered window, from enter to drop

// Windows gone forget their targets.
void OublierFenetresFinies() {
  // Runs when a window registers, before its entry is added. Unless revoked, a dead window's
  // target stays referenced until then.
  std::erase_if(GCibles, [](const auto& AEntree) { return !IsWindow(AEntree.first); });
  std::erase_if(GAcceptentFichiers, [](HWND AFenetre) { return !IsWindow(AFenetre); });
}

// A snapshot of the paths taken from the toolkit's event, which the target can query after that
// event is over.
class TDonneesDeposees final : public TImplemente<TObjetInterfacable, IDataObject> {
 public:
  explicit TDonneesDeposees(std::vector<String> AChemins)
      : TImplemente(true), FChemins(std::move(AChemins)) {}

  HRESULT QueryGetData(const FORMATETC& AFormat) override {
    // The tymed field is a mask, so a caller listing several media is served as long as
    // TYMED_HGLOBAL is among them.
    return AFormat.cfFormat == CF_HDROP && (AFormat.tymed & TYMED_HGLOBAL) && !FChemins.empty()
               ? S_OK
               : DV_E_FORMATETC;
  }
  HRESULT GetData(const FORMATETC& AFormat, STGMEDIUM& AMedium) override {
    if (QueryGetData(AFormat) != S_OK) return DV_E_FORMATETC;
    AMedium.tymed = TYMED_HGLOBAL;
    // Each call allocates its own copy, so the medium outlives this object and ReleaseStgMedium
    // can delete it on its own.
    AMedium.hGlobal = new TFichiersDeposes{FChemins};
    return S_OK;
  }

 private:
  std::vector<String> FChemins;
};

std::vector<String> FichiersDe(const QMimeData* ADonnees) {
  std::vector<String> adresses;
  // Null data gives an empty list. The addresses pass through text so that FichiersLocaux alone
  // decides what counts as a local file.
  if (ADonnees)
    for (const QUrl& url : ADonnees->urls()) adresses.push_back(DepuisQString(url.toString()));
  return FichiersLocaux(adresses);
}

DROPEFFECT Effets(Qt::DropActions AActions) {
  // Copy and move allowed together give 1 | 2 = 3; no action leaves DROPEFFECT_NONE.
  DROPEFFECT effets = DROPEFFECT_NONE;
  if (AActions & Qt::CopyAction) effets |= DROPEFFECT_COPY;
  if (AActions & Qt::MoveAction) effets |= DROPEFFECT_MOVE;
  if (AActions & Qt::LinkAction) effets |= DROPEFFECT_LINK;
  return effets;
}

uint32_t Touches(const QDropEvent& AEvenement) {
  uint32_t touches = 0;
  if (AEvenement.buttons() & Qt::LeftButton) touches |= MK_LBUTTON;
  if (AEvenement.buttons() & Qt::RightButton) touches |= MK_RBUTTON;
  if (AEvenement.buttons() & Qt::MiddleButton) touches |= MK_MBUTTON;
  if (AEvenement.modifiers() & Qt::ShiftModifier) touches |= MK_SHIFT;
  if (AEvenement.modifiers() & Qt::ControlModifier) touches |= MK_CONTROL;
  return touches;
}

// The effect the target chose, as the toolkit's answer: refused, or accepted with that action.
void Repondre(QDropEvent& AEvenement, DROPEFFECT AEffet) {
  // A target may leave several bits set, and the toolkit takes one action: copy wins over move,
  // move over link. An effect of 3 is thus answered as a copy.
  if (AEffet & DROPEFFECT_COPY)
    AEvenement.setDropAction(Qt::CopyAction);
  else if (AEffet & DROPEFFECT_MOVE)
    AEvenement.setDropAction(Qt::MoveAction);
  else if (AEffet & DROPEFFECT_LINK)
    AEvenement.setDropAction(Qt::LinkAction);
  else
    return AEvenement.ignore();
  // Plain accept() keeps the action just set, where acceptProposedAction() would put the source's
  // own back.
  AEvenement.accept();
}

IDropTarget* Cible(THoteFenetre& AHote) {
  // Uses find rather than operator[], which would insert a null entry that the contains() tests
  // elsewhere would count as a target.
  const auto it = GCibles.find(AHote.Controle().GetHandle());
  return it == GCibles.end() ? nullptr : it->second.get();
}

bool AccepteFichiers(THoteFenetre& AHote) {
  return GAcceptentFichiers.contains(AHote.Controle().GetHandle());
}

TPoint PointEcran(THoteFenetre& AHote, const QDropEvent& AEvenement) {
  const QPoint point = AHote.mapToGlobal(AEvenement.position().toPoint());
  return {point.x(), point.y()};
}

// Enter and move alike: the target asked, else files accepted as a copy.
void Survoler(THoteFenetre& AHote, QDropEvent& AEvenement, bool AEntree) {
  // The mask goes in as the source's offer; the target, or the branches below, reduce it to the
  // answer.
  DROPEFFECT effet = Effets(AEvenement.possibleActions());
  if (IDropTarget* cible = Cible(AHote)) {
    if (AEntree) {
      // Kept in the global because DragOver passes no data: a target that needs the object between
      // enter and drop can still rely on it.
      GDonneesEnCours =
          CreerReference<IDataObject, TDonneesDeposees>(FichiersDe(AEvenement.mimeData()));
      cible->DragEnter(GDonneesEnCours.get(), Touches(AEvenement), PointEcran(AHote, AEvenement),
                       effet);
    } else {
      cible->DragOver(Touches(AEvenement), PointEcran(AHote, AEvenement), effet);
    }
  } else if (!AccepteFichiers(AHote) || FichiersDe(AEvenement.mimeData()).empty()) {
    effet = DROPEFFECT_NONE;
  } else {
    // Plain acceptance offers nothing but a copy, so a source that allows only a move gives 2 & 1
    // = 0 and is refused.
    effet &= DROPEFFECT_COPY;
  }
  Repondre(AEvenement, effet);
}

}  // namespace

std::vector<String> FichiersLocaux(const std::vector<String>& AAdresses) {
  std::vector<String> chemins;
  for (const String& adresse : AAdresses) {
    const QUrl url(EnQString(adresse));
    // A file of another machine (file://serveur/...) is no local file.
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QStringLiteral("localhost")))
      continue;
    const QString chemin = url.toLocalFile();
    if (!chemin.isEmpty()) chemins.push_back(DepuisQString(chemin));
  }
  return chemins;
}

HRESULT RegisterDragDrop(HWND AFenetre, IDropTarget* ATarget) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote || !ATarget) return E_INVALIDARG;
  OublierFenetresFinies();
  // Registering again replaces the former target and releases the table's reference to it.
  GCibles[AFenetre] = IPtr<IDropTarget>(ATarget);
  // Without this flag the toolkit sends the widget no drag events at all.
  hote->setAcceptDrops(true);
  return S_OK;
}

HRESULT RevokeDragDrop(HWND AFenetre) {
  GCibles.erase(AFenetre);
  // The flag serves both tables, so it stays on while the window still accepts files the other
  // way. DragAcceptFiles makes the mirror test.
  if (THoteFenetre* hote = TrouverHote(AFenetre); hote && !GAcceptentFichiers.contains(AFenetre))
    hote->setAcceptDrops(false);
  return S_OK;
}

void DragAcceptFiles(HWND AFenetre, bool AAccepte) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote) return;
  OublierFenetresFinies();
  if (AAccepte)
    GAcceptentFichiers.insert(AFenetre);
  else
    GAcceptentFichiers.erase(AFenetre);
  hote->setAcceptDrops(AAccepte || GCibles.contains(AFenetre));
}

uint32_t DragQueryFile(HDROP ADrop, uint32_t AIndex, char16_t* ABuffer, uint32_t ATaille) {
  if (!ADrop) return 0;
  // This index asks for the count and must be tested before the range check, which would answer 0.
  if (AIndex == 0xFFFFFFFF) return static_cast<uint32_t>(ADrop->Chemins.size());
  if (AIndex >= ADrop->Chemins.size()) return 0;
  const String& chemin = ADrop->Chemins[AIndex];
  // The length leaves out the end zero, so a caller sizing its buffer from it needs one unit more.
  if (!ABuffer) return static_cast<uint32_t>(chemin.size());
  if (ATaille == 0) return 0;
  // One unit is kept for the end zero: a 10-unit path in a 6-unit buffer is cut to 5 units, and 5
  // is returned.
  const size_t copies = std::min<size_t>(chemin.size(), ATaille - 1);
  std::copy_n(chemin.data(), copies, ABuffer);
  ABuffer[copies] = 0;
  return static_cast<uint32_t>(copies);
}

void DragFinish(HDROP ADrop) { (void)ADrop; }

void ReleaseStgMedium(STGMEDIUM& AMedium) {
  // Deleting null does nothing, and the reset below makes a second release of the same medium
  // harmless.
  delete AMedium.hGlobal;
  AMedium = STGMEDIUM();
}

// --- The host's events

void THoteFenetre::dragEnterEvent(QDragEnterEvent* AEvenement) {
  Survoler(*this, *AEvenement, true);
}

void THoteFenetre::dragMoveEvent(QDragMoveEvent* AEvenement) {
  Survoler(*this, *AEvenement, false);
}

void THoteFenetre::dragLeaveEvent(QDragLeaveEvent* AEvenement) {
  (void)AEvenement;
  if (IDropTarget* cible = Cible(*this)) cible->DragLeave();
  // The reference goes after DragLeave, so the object still exists while the target cleans up.
  GDonneesEnCours = nullptr;
}

void THoteFenetre::dropEvent(QDropEvent* AEvenement) {
  DROPEFFECT effet = Effets(AEvenement->possibleActions());
  if (IDropTarget* cible = Cible(*this)) {
    // The global is emptied before the call, while the local reference keeps the object alive
    // until Drop returns.
    IPtr<IDataObject> donnees = std::exchange(GDonneesEnCours, nullptr);
    // Covers a drop that finds no object left by an enter, for instance when the target was
    // registered during the drag.
    if (!donnees)
      donnees = CreerReference<IDataObject, TDonneesDeposees>(FichiersDe(AEvenement->mimeData()));
    cible->Drop(donnees.get(), Touches(*AEvenement), PointEcran(*this, *AEvenement), effet);
    return Repondre(*AEvenement, effet);
  }
  // The list lives on the stack and the message is sent, not posted, so the handle is good only
  // inside the WM_DROPFILES handler; a handler that needs the paths later must copy them.
  TFichiersDeposes deposes{FichiersDe(AEvenement->mimeData())};
  if (!AccepteFichiers(*this) || deposes.Chemins.empty()) return AEvenement->ignore();
  SendMessage(FControle.GetHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(&deposes), 0);
  Repondre(*AEvenement, DROPEFFECT_COPY);
}
