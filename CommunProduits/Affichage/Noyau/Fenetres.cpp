/*
 * Provides window handles, messages, timers and descriptor selections on top of the application's
 * own loop. A handle leads to a procedure; SendMessage calls it at once, while PostMessage queues
 * the message and wakes the main thread, where TraiterMessagePoste takes one per call. Posted
 * messages and timer ticks both pass through TraiterMessage, so the message hook sees them first.
 * Handles and queue are shared between threads under GVerrou, which is released before a procedure
 * runs; timers, selections and the loop pointer belong to the main thread.
 */
#include "CommunProduits/Affichage/Noyau/Fenetres.h"

#include <cassert>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "CommunProduits/Affichage/Noyau/CompteFenetres.h"
#include "CommunProduits/Application/BouclePrincipale.h"
#include "CommunProduits/Execution/ReveilThreadPrincipal.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

struct TFenetre {
  String Classe;
  TProcedureFenetre Procedure;
};

// A posted message; Selection names the asynchronous selection that posted it (0: none).
struct TMessagePoste {
  TMsg Message;
  uint64_t Selection = 0;
};

// Numero differs for each selection, even on the same descriptor, which tells an old message from
// the current selection. While EnPause is set, the loop is not watching the descriptor.
struct TSelection {
  uint64_t Numero;
  HWND Fenetre;
  UINT Message;
  bool EnPause = false;
};

constexpr HWND kPremierHandle = 0x10000;

// Shared with the posting threads: the live handles and the queue.
std::mutex GVerrou;
std::unordered_map<HWND, std::shared_ptr<TFenetre>> GFenetres;  // guarded by GVerrou
// Starts one below the first handle because it is incremented before use: the first window gets
// 0x10000. Zero stays free to mean no window.
HWND GDernierHandle = kPremierHandle - 1;                       // guarded by GVerrou
std::deque<TMessagePoste> GFile;                                // guarded by GVerrou

std::mutex GVerrouNoms;
std::map<String, UINT> GMessagesEnregistres;  // guarded by GVerrouNoms

// One value per thread, so a failed post elsewhere does not disturb the main thread's error.
thread_local uint32_t GDerniereErreur = 0;

// The main thread's own.
IBouclePrincipale* GBoucle = nullptr;
IApplicationBoiteAOutils::TypeSurMessage GSurMessage;
// Keyed by window and id, so two windows may use the same id.
std::map<std::pair<HWND, UINT_PTR>, std::unique_ptr<TTimerBoucle>> GTimers;
std::unordered_map<int, TSelection> GSelections;
uint64_t GDerniereSelection = 0;

// Returns a shared hold, so the caller can run the procedure after the lock is released. GVerrou
// is not recursive: a procedure that posts a message under it would deadlock.
std::shared_ptr<TFenetre> Trouver(HWND AFenetre) {
  std::lock_guard verrou(GVerrou);
  const auto it = GFenetres.find(AFenetre);
  return it == GFenetres.end() ? nullptr : it->second;
}

// The false it returns becomes 0 in callers that return a result or a timer id.
bool Refuser() {
  GDerniereErreur = kErreurHandleFenetreInvalide;
  return false;
}

void Poster(TMessagePoste AMessage) {
  std::lock_guard verrou(GVerrou);
  GFile.push_back(std::move(AMessage));
}

void ArreterSelection(int ADescripteur) {
  const auto it = GSelections.find(ADescripteur);
  if (it == GSelections.end()) return;
  // A paused selection has already been withdrawn from the loop, so only an active one is
  // withdrawn here.
  if (!it->second.EnPause && GBoucle) GBoucle->NePlusSurveillerDescripteur(ADescripteur);
  GSelections.erase(it);
}

void SurDescripteurPret(int ADescripteur) {
  TSelection& selection = GSelections.at(ADescripteur);
  // Stops the watch until the message has been handled. Otherwise a descriptor still readable
  // could fill the queue with copies of the same notice.
  GBoucle->NePlusSurveillerDescripteur(ADescripteur);
  selection.EnPause = true;
  // The descriptor travels in wParam, where ReprendreSelection finds it again.
  TMsg message{selection.Fenetre, selection.Message, static_cast<WPARAM>(ADescripteur),
               FD_READ,           MaintenantTick(),  {}};
  Poster({message, selection.Numero});
}

void Surveiller(int ADescripteur) {
  GBoucle->SurveillerDescripteur(ADescripteur,
                                 [ADescripteur] { SurDescripteurPret(ADescripteur); });
  // Cleared only once the loop has accepted the watch; if that raises, the selection stays marked
  // as paused.
  GSelections.at(ADescripteur).EnPause = false;
}

// After the message a selection posted: its watch resumes, unless the selection has ended.
void ReprendreSelection(const TMessagePoste& AMessage) {
  if (AMessage.Selection == 0) return;
  const int descripteur = static_cast<int>(AMessage.Message.wParam);
  const auto it = GSelections.find(descripteur);
  // The handler may have ended or replaced the selection. If selection 3 posted the message and 4
  // now holds the descriptor, the numbers differ and 4 is left alone.
  if (it != GSelections.end() && it->second.Numero == AMessage.Selection && it->second.EnPause &&
      GBoucle)
    Surveiller(descripteur);
}

void Distribuer(const TMsg& AMessage) {
  // A message without a window has no procedure; only the message hook sees it.
  if (AMessage.hwnd == 0) return;
  // A copy: the procedure may destroy its own window.
  const std::shared_ptr<TFenetre> fenetre = Trouver(AMessage.hwnd);
  if (!fenetre) return;
  TMessage message{AMessage.message, AMessage.wParam, AMessage.lParam, 0};
  fenetre->Procedure(message);
}

}  // namespace

HWND CreerFenetre(StringView AClasse, TProcedureFenetre AProcedure) {
  assert(EstThreadPrincipal());
  auto fenetre = std::make_shared<TFenetre>(TFenetre{String(AClasse), std::move(AProcedure)});
  std::lock_guard verrou(GVerrou);
  GFenetres.emplace(++GDernierHandle, std::move(fenetre));
  return GDernierHandle;
}

int32_t NombreFenetresVivantes() {
  std::lock_guard verrou(GVerrou);
  return static_cast<int32_t>(GFenetres.size());
}

// The handle goes first, so new posts are refused from then on and messages already queued are
// dropped when their turn comes. The window's timers and selections follow. An unknown handle is
// ignored.
void DetruireFenetre(HWND AFenetre) {
  assert(EstThreadPrincipal());
  std::shared_ptr<TFenetre> fenetre;  // freed outside the lock
  {
    std::lock_guard verrou(GVerrou);
    const auto it = GFenetres.find(AFenetre);
    if (it == GFenetres.end()) return;
    fenetre = std::move(it->second);
    GFenetres.erase(it);
  }
  std::erase_if(GTimers, [AFenetre](const auto& ATimer) { return ATimer.first.first == AFenetre; });
  // Gathered first because ArreterSelection erases from the map being walked.
  std::vector<int> selections;
  for (const auto& [descripteur, selection] : GSelections)
    if (selection.Fenetre == AFenetre) selections.push_back(descripteur);
  for (const int descripteur : selections) ArreterSelection(descripteur);
}

bool IsWindow(HWND AFenetre) { return Trouver(AFenetre) != nullptr; }

String GetClassName(HWND AFenetre) {
  const std::shared_ptr<TFenetre> fenetre = Trouver(AFenetre);
  return fenetre ? fenetre->Classe : String();
}

uint32_t GetLastError() { return GDerniereErreur; }

void SetLastError(uint32_t ACode) { GDerniereErreur = ACode; }

bool PostMessage(HWND AFenetre, UINT AMessage, WPARAM AWParam, LPARAM ALParam) {
  {
    std::lock_guard verrou(GVerrou);
    // Checked under the same lock as the insertion, so the window cannot vanish between the two.
    if (AFenetre != 0 && !GFenetres.contains(AFenetre)) return Refuser();
    GFile.push_back({{AFenetre, AMessage, AWParam, ALParam, MaintenantTick(), {}}, 0});
  }
  // Woken after the lock is released, so the main thread can take the queue at once.
  ReveillerThreadPrincipal(nullptr);
  return true;
}

// Runs the procedure directly, past the queue and the message hook. The result is 0 unless the
// procedure sets it.
LRESULT SendMessage(HWND AFenetre, UINT AMessage, WPARAM AWParam, LPARAM ALParam) {
  assert(EstThreadPrincipal());
  const std::shared_ptr<TFenetre> fenetre = Trouver(AFenetre);
  if (!fenetre) return Refuser();
  TMessage message{AMessage, AWParam, ALParam, 0};
  fenetre->Procedure(message);
  return message.Result;
}

LRESULT DefWindowProc(HWND AFenetre, UINT AMessage, WPARAM AWParam, LPARAM ALParam) {
  (void)AFenetre, (void)AMessage, (void)AWParam, (void)ALParam;
  return 0;
}

HWND AllocateHWnd(TProcedureFenetre AMethode) {
  return CreerFenetre(u"TPUtilWindow", std::move(AMethode));
}

void DeallocateHWnd(HWND AFenetre) { DetruireFenetre(AFenetre); }

UINT RegisterWindowMessage(StringView ANom) {
  std::lock_guard verrou(GVerrouNoms);
  // The candidate number is the base plus the count of known names, and no name is ever removed,
  // so numbers stay distinct. The first name gets the base, the second base + 1; the first one
  // again, in any case, finds its entry and keeps the base.
  const auto [it, nouveau] = GMessagesEnregistres.emplace(
      MajusculesInvariantes(ANom),
      static_cast<UINT>(kPremierMessageEnregistre + GMessagesEnregistres.size()));
  return it->second;
}

UINT_PTR SetTimer(HWND AFenetre, UINT_PTR AId, UINT AIntervalle) {
  assert(EstThreadPrincipal());
  if (!IsWindow(AFenetre)) return Refuser();
  // KillTimer maps 0 the same way, so ids 0 and 1 name the same timer of a window.
  const UINT_PTR id = AId == 0 ? 1 : AId;
  auto timer = std::make_unique<TTimerBoucle>([AFenetre, id] {
    // KillTimer inside the handler frees this closure: only the copies are used.
    TMsg message{AFenetre, WM_TIMER, id, 0, MaintenantTick(), {}};
    TraiterMessage(message);
  });
  // Intervals below 10 are raised to 10: a request for 1 runs at 10, one for 50 stays at 50.
  timer->SetIntervalle(std::max<UINT>(AIntervalle, 10));
  timer->SetActif(true);
  // Setting a timer again under the same window and id frees the former one.
  GTimers[{AFenetre, id}] = std::move(timer);
  return id;
}

bool KillTimer(HWND AFenetre, UINT_PTR AId) {
  assert(EstThreadPrincipal());
  // False when no such timer exists.
  return GTimers.erase({AFenetre, AId == 0 ? 1 : AId}) == 1;
}

int SelectionAsynchrone(int ADescripteur, HWND AFenetre, UINT AMessage, int32_t AEvenements) {
  assert(EstThreadPrincipal());
  // A descriptor has at most one selection, so any call ends the previous one, even a call that
  // then fails. Without FD_READ the call is a plain cancellation and succeeds.
  ArreterSelection(ADescripteur);
  if ((AEvenements & FD_READ) == 0) return 0;
  if (!IsWindow(AFenetre)) {
    Refuser();
    return -1;
  }
  if (!GBoucle) {
    // No loop watches descriptors yet.
    GDerniereErreur = CodesErreur::WsaArgumentInvalide;
    return -1;
  }
  // Entered as paused before the watch starts, because Surveiller looks the entry up and clears
  // the flag. If the watch raises, the entry is removed again.
  GSelections[ADescripteur] = {++GDerniereSelection, AFenetre, AMessage, true};
  try {
    Surveiller(ADescripteur);
  } catch (...) {
    GSelections.erase(ADescripteur);
    throw;
  }
  return 0;
}

void InstallerBoucleFenetres(IBouclePrincipale* ABoucle) {
  assert(EstThreadPrincipal());
  // Done while GBoucle still points to the old loop, since ArreterSelection needs it to withdraw
  // the watches.
  if (!ABoucle) {
    std::vector<int> selections;
    for (const auto& [descripteur, selection] : GSelections) selections.push_back(descripteur);
    for (const int descripteur : selections) ArreterSelection(descripteur);
  }
  GBoucle = ABoucle;
}

void InstallerSurMessage(IApplicationBoiteAOutils::TypeSurMessage ASurMessage) {
  GSurMessage = std::move(ASurMessage);
}

void TraiterMessage(TMsg& AMessage) {
  bool traite = false;
  // The hook receives the message by reference, so its changes reach the window procedure.
  if (GSurMessage) GSurMessage(AMessage, traite);
  if (!traite) Distribuer(AMessage);
}

bool TraiterMessagePoste() {
  assert(EstThreadPrincipal());
  TMessagePoste message;
  {
    std::lock_guard verrou(GVerrou);
    // Messages to windows that have gone are dropped.
    while (!GFile.empty() && GFile.front().Message.hwnd != 0 &&
           !GFenetres.contains(GFile.front().Message.hwnd))
      GFile.pop_front();
    if (GFile.empty()) return false;
    message = std::move(GFile.front());
    GFile.pop_front();
  }
  try {
    TraiterMessage(message.Message);
  } catch (...) {
    // Resumed on failure too, otherwise one raising handler would leave the descriptor unwatched
    // for good.
    ReprendreSelection(message);
    throw;
  }
  // Resumed only after the handler has run, which gives it the chance to read the data first.
  ReprendreSelection(message);
  return true;
}
