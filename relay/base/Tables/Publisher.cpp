/*
 * Dispatches events through a tree whose nodes each stand for one path segment. Subscribing or
 * deactivating creates the nodes it lacks, while notifying uses only those that exist and climbs
 * from the deepest match to the root. Nodes left with no callback, child or deactivation are
 * freed, but not while a notification runs, because the dispatch holds raw pointers to them. The
 * derived publishers build on this to silence whole branches and to compose the paths of
 * base-parameter events.
 */
#include "relay/base/Tables/Publisher.h"

#include <algorithm>
#include <array>

namespace {

const String kSegmentApi[] = {kRacineEvenementsApi};
const String kSegmentParametresBase[] = {kRacineEvenementsParametresBase};

}  // namespace

StringView SegmentOperation(TypeOperation AOperation) {
  // The enum value is the index, so the order must follow TypeOperation; at throws
  // std::out_of_range for a value beyond the table.
  static constexpr std::array<StringView, 7> kSegments = {
      u"NotifGenerique",    u"AvantCreation",    u"ApresCreation",   u"AvantModification",
      u"ApresModification", u"AvantSuppression", u"ApresSuppression"};
  return kSegments.at(static_cast<size_t>(AOperation));
}

// The root has level 0, so a node's level is also the index, in a path, of the segment that names
// its child.
TNoeudEvenement::TNoeudEvenement(TNoeudEvenement* AParent, StringView AContenu)
    : FContenu(AContenu),
      FParent(AParent),
      FNiveau(AParent ? AParent->FNiveau + 1 : 0),
      FHashContenu(TPublisher::HashContenu(AContenu)) {}

TPublisher::TPublisher() : FRacine(std::make_unique<TNoeudEvenement>(nullptr, StringView())) {}

TPublisher::~TPublisher() = default;

// "API" gives 0x03415049: length 3, then A, P and I. Different segments can share a value, for
// instance long ones of equal length and ending, so a match still needs the full comparison.
int32_t TPublisher::HashContenu(StringView AContenu) {
  const size_t n = AContenu.size();
  uint32_t hash = static_cast<uint32_t>(n) << 24;
  if (n > 0) hash += AContenu[n - 1];
  if (n > 1) hash += static_cast<uint32_t>(AContenu[n - 2]) << 8;
  if (n > 2) hash += static_cast<uint32_t>(AContenu[n - 3]) << 16;
  return static_cast<int32_t>(hash);
}

TNoeudEvenement* TPublisher::Trouver(std::span<const String> AEvenement,
                                     bool AExclureDesactives) const {
  TNoeudEvenement* noeud = FRacine.get();
  for (;;) {
    // Tested before the end of the path, so that a deactivated root or target node counts as well
    // as those between them.
    if (AExclureDesactives && noeud->FNbDesactivations > 0) return nullptr;
    if (static_cast<size_t>(noeud->FNiveau) == AEvenement.size()) return noeud;
    const String& segment = AEvenement[static_cast<size_t>(noeud->FNiveau)];
    const int32_t hash = HashContenu(segment);
    const auto suivant =
        std::find_if(noeud->FSuffixes.begin(), noeud->FSuffixes.end(),
                     [&](const std::unique_ptr<TNoeudEvenement>& ASuffixe) {
                       return ASuffixe->FHashContenu == hash && ASuffixe->FContenu == segment;
                     });
    // The result may be only part of the path: callers compare its level with the path's length to
    // know whether the node itself exists.
    if (suivant == noeud->FSuffixes.end()) return noeud;
    noeud = suivant->get();
  }
}

TNoeudEvenement& TPublisher::NoeudDe(std::span<const String> AEvenement) {
  // Never null here, since deactivated nodes are not excluded. If only the first of three segments
  // exists, the loop starts at level 1 and adds two nodes.
  TNoeudEvenement* noeud = Trouver(AEvenement, false);
  while (static_cast<size_t>(noeud->FNiveau) < AEvenement.size()) {
    noeud->FSuffixes.push_back(
        std::make_unique<TNoeudEvenement>(noeud, AEvenement[static_cast<size_t>(noeud->FNiveau)]));
    noeud = noeud->FSuffixes.back().get();
  }
  return *noeud;
}

void TPublisher::Notifier(std::span<const String> AEvenement, void* AArg) {
  TNoeudEvenement* noeud = Trouver(AEvenement, true);
  if (!noeud) return;
  std::vector<TNoeudEvenement*> noeuds;
  // The chain is fixed before the first call, so a deactivation made by a callback does not stop
  // this notification.
  for (; noeud; noeud = noeud->FParent) noeuds.push_back(noeud);
  ++FNotificationsEnCours;
  try {
    for (TNoeudEvenement* courant : noeuds) {
      // For a path of three segments, a node at level 1 receives the last two and the root
      // receives all three.
      const auto suffixe = AEvenement.subspan(static_cast<size_t>(courant->FNiveau));
      // The loop runs over a copy because a callback may subscribe or unsubscribe on this node,
      // which would invalidate the iterators. One removed meanwhile is still called this time.
      for (const TypeCallbackNotification& callback : std::vector(courant->FCallbacks))
        callback(this, suffixe, AArg);
      const std::vector<TypeCallbackNotification> uneFois = courant->FCallbacksUneFois;
      for (const TypeCallbackNotification& callback : uneFois) callback(this, suffixe, AArg);
      courant->FCallbacksUneFois.clear();
    }
  } catch (...) {
    --FNotificationsEnCours;
    throw;
  }
  if (--FNotificationsEnCours > 0) return;
  // The counter is back to 0, so these calls free nodes at once instead of queuing again.
  for (const std::vector<String>& chemin : std::exchange(FCleanupsDiffere, {})) Cleanup(chemin);
}

void TPublisher::ActivationEvenement(std::span<const String> AEvenement, bool AVal) {
  TNoeudEvenement& noeud = NoeudDe(AEvenement);
  // Calls must balance: after two with false, the node speaks again only after two with true.
  noeud.FNbDesactivations += AVal ? -1 : 1;
  Cleanup(AEvenement);
}

void TPublisher::Abonner(std::span<const String> AEvenement, TypeCallbackNotification ACallback,
                         bool AUneFois) {
  TNoeudEvenement& noeud = NoeudDe(AEvenement);
  (AUneFois ? noeud.FCallbacksUneFois : noeud.FCallbacks).push_back(ACallback);
}

bool TPublisher::Desabonner(std::span<const String> AEvenement, TypeCallbackNotification ACallback,
                            bool AUneFois) {
  TNoeudEvenement* noeud = Trouver(AEvenement, false);
  if (static_cast<size_t>(noeud->FNiveau) != AEvenement.size()) return false;
  std::vector<TypeCallbackNotification>& liste =
      AUneFois ? noeud->FCallbacksUneFois : noeud->FCallbacks;
  const auto trouve = std::find(liste.begin(), liste.end(), ACallback);
  if (trouve == liste.end()) return false;
  // Only the first match goes: a callback registered twice stays registered once.
  liste.erase(trouve);
  Cleanup(AEvenement);
  return true;
}

void TPublisher::Cleanup(std::span<const String> AEvenement) {
  if (FNotificationsEnCours > 0) {
    // The path is copied because the span only views the caller's storage, which may be gone when
    // the cleanup runs.
    FCleanupsDiffere.emplace_back(AEvenement.begin(), AEvenement.end());
    return;
  }
  TNoeudEvenement* noeud = Trouver(AEvenement, false);
  // An incomplete match is an ancestor of the path, not the node to clean up, so it is left alone.
  if (static_cast<size_t>(noeud->FNiveau) == AEvenement.size()) CleanupNoeud(noeud);
}

void TPublisher::CleanupNoeud(TNoeudEvenement* ANoeud) {
  while (ANoeud->FParent && ANoeud->EstVide()) {
    // Read before the erase, which destroys ANoeud. The loop ends at the first node still in use,
    // or at the root, which has no parent and is kept.
    TNoeudEvenement* parent = ANoeud->FParent;
    std::erase_if(parent->FSuffixes, [&](const std::unique_ptr<TNoeudEvenement>& ASuffixe) {
      return ASuffixe.get() == ANoeud;
    });
    ANoeud = parent;
  }
}

void TPublisherStd::InhiberEvenementsBase() { ActivationEvenement(kSegmentApi, false); }

void TPublisherStd::DesinhiberEvenementsBase() { ActivationEvenement(kSegmentApi, true); }

void TPublisherParametresBase::InhiberEvenementsBase() {
  TPublisherStd::InhiberEvenementsBase();
  ActivationEvenement(kSegmentParametresBase, false);
}

void TPublisherParametresBase::DesinhiberEvenementsBase() {
  ActivationEvenement(kSegmentParametresBase, true);
  TPublisherStd::DesinhiberEvenementsBase();
}

void TPublisherParametresBase::NotifierParametreBase(const TObject& AParametreBase,
                                                     TypeOperation AOperation,
                                                     StringView ANomParametre, void* AArg) {
  std::vector<String> chemin{kRacineEvenementsParametresBase, AParametreBase.ClassName()};
  // A generic notification stops at the class name, and ANomParametre is then ignored.
  if (AOperation != TypeOperation::cNotifGenerique) {
    chemin.emplace_back(SegmentOperation(AOperation));
    if (!ANomParametre.empty()) chemin.emplace_back(ANomParametre);
  }
  Notifier(chemin, AArg);
}
