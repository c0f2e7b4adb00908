#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Objets/Modele/Objet.h"

// Events of the database named by a path of segments ("PARAMBASE", the class of a parameter set,
// "AvantModification", a parameter name). Callbacks hang on the nodes of a tree of paths and
// receive every event whose path runs through their node, with the rest of the path; a node can
// be deactivated, counted and nested, which silences every event through it. Segments compare
// exactly. Thread: the database's; callbacks run inside Notifier.

// Roots of the event paths.
inline constexpr char16_t kRacineEvenementsXiCS[] = u"XICS";
inline constexpr char16_t kRacineEvenementsParametresBase[] = u"PARAMBASE";
inline constexpr char16_t kRacineEvenementsApi[] = u"API";

enum class TypeOperation : uint8_t {
  cNotifGenerique,
  cNotifAvantCreation,
  cNotifApresCreation,
  cNotifAvantModification,
  cNotifApresModification,
  cNotifAvantSuppression,
  cNotifApresSuppression
};
// "NotifGenerique", "AvantCreation"...: the operation as a path segment.
StringView SegmentOperation(TypeOperation AOperation);

class TPublisher;
// (publisher, the path below the callback's node, the notification's argument, untouched).
using TypeCallbackNotification =
    TDelegue<void(TPublisher* ASender, std::span<const String> ASuffixe, void* AArg)>;

// One node of the tree: it owns its children.
class TNoeudEvenement {
 public:
  TNoeudEvenement(TNoeudEvenement* AParent, StringView AContenu);

  const String& Contenu() const { return FContenu; }
  int32_t NbDesactivations() const { return FNbDesactivations; }
  TNoeudEvenement* Parent() const { return FParent; }
  int32_t Niveau() const { return FNiveau; }
  int32_t HashContenu() const { return FHashContenu; }
  const std::vector<std::unique_ptr<TNoeudEvenement>>& Suffixes() const { return FSuffixes; }

 private:
  friend class TPublisher;

  bool EstVide() const {
    return FNbDesactivations == 0 && FCallbacks.empty() && FCallbacksUneFois.empty() &&
           FSuffixes.empty();
  }

  String FContenu;
  int32_t FNbDesactivations = 0;
  TNoeudEvenement* FParent;
  int32_t FNiveau;
  int32_t FHashContenu;
  std::vector<std::unique_ptr<TNoeudEvenement>> FSuffixes;
  std::vector<TypeCallbackNotification> FCallbacks;
  std::vector<TypeCallbackNotification> FCallbacksUneFois;
};

// The tree and the dispatch. Owned by its owner.
class TPublisher {
 public:
  TPublisher();
  virtual ~TPublisher();
  TPublisher(const TPublisher&) = delete;
  TPublisher& operator=(const TPublisher&) = delete;

  // The quick-compare value of a segment: its length in the high byte and its last three code
  // units below, in unsigned 32-bit arithmetic, kept as those bits.
  static int32_t HashContenu(StringView AContenu);

  // Calls the callbacks of the path's node and of each of its ancestors, deepest first; nothing
  // when a node on the path is deactivated. Creates no node.
  void Notifier(std::span<const String> AEvenement, void* AArg);
  // AVal false deactivates the path's node once more (creating the missing nodes), true undoes
  // one deactivation.
  void ActivationEvenement(std::span<const String> AEvenement, bool AVal);
  // Registration on a path's node (created as by ActivationEvenement); a one-shot callback is
  // called by the first event that reaches it.
  void Abonner(std::span<const String> AEvenement, TypeCallbackNotification ACallback,
               bool AUneFois = false);
  // False when the path has no node or the node does not hold the callback.
  bool Desabonner(std::span<const String> AEvenement, TypeCallbackNotification ACallback,
                  bool AUneFois = false);

  const TNoeudEvenement& Racine() const { return *FRacine; }

 private:
  // The node of the path, or the deepest existing one on it; null when deactivated nodes are
  // excluded and one lies on the path.
  TNoeudEvenement* Trouver(std::span<const String> AEvenement, bool AExclureDesactives) const;
  TNoeudEvenement& NoeudDe(std::span<const String> AEvenement);
  // Frees an empty node and then its emptied ancestors. Inside Notifier it waits until the
  // outermost Notifier returns: a callback may empty a node that is being notified.
  void Cleanup(std::span<const String> AEvenement);
  void CleanupNoeud(TNoeudEvenement* ANoeud);

  std::unique_ptr<TNoeudEvenement> FRacine;
  int32_t FNotificationsEnCours = 0;
  std::vector<std::vector<String>> FCleanupsDiffere;
};

// The standard suppressions: InhiberEvenementsBase silences (API).
class TPublisherStd : public TPublisher {
 public:
  // Whether notifications are suspended (the database's transaction manager says it).
  virtual bool NotificationsSuspendues() = 0;
  virtual void InhiberEvenementsBase();
  virtual void DesinhiberEvenementsBase();

  bool InhibitionAffichage() const { return FCompteurInhibationAffichage > 0; }
  bool BlocageApi() const { return FCompteurBlocageApi > 0; }

 private:
  int32_t FCompteurInhibationAffichage = 0;
  int32_t FCompteurBlocageApi = 0;
};

// Base-parameter events, under (PARAMBASE), silenced with InhiberEvenementsBase.
class TPublisherParametresBase : public TPublisherStd {
 public:
  void InhiberEvenementsBase() override;
  void DesinhiberEvenementsBase() override;
  // Path: PARAMBASE, the class name of the set, then, unless the operation is cNotifGenerique,
  // its segment and the parameter name when there is one.
  virtual void NotifierParametreBase(const TObject& AParametreBase, TypeOperation AOperation,
                                     StringView ANomParametre, void* AArg);
};
