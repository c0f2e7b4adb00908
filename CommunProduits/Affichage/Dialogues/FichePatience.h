#pragma once

#include <map>

#include "CommunProduits/Affichage/Dialogues/MerePatience.h"

// The GUI side of the progress service: one wait window per progress identifier. Deferred, it
// disables the other windows at the announcement, keeps the settings made meanwhile and makes
// the window only at its first showing; a window never shown is never made. Main thread.

class TFabriqueMerePatience final : public TImplemente<TObjetInterfacable, IFabriqueMerePatience,
                                                       IFabriqueProgressionAsyncLocale> {
 public:
  KZ_CLASSE(TFabriqueMerePatience, TObjetInterfacable)
  explicit TFabriqueMerePatience(bool ACreationDifferee);

  void FenetreDetruite(const TGUID& AIdentifiant) override { FFenetres.erase(AIdentifiant); }

  // An identifier already in use raises EListError "Doublons non autorisés", changing nothing.
  void Instancier(const TGUID& AIdentifiant, TKzPatienceOptions AOptions,
                  const String& ACaption) override;
  void Liberer(const TGUID& AIdentifiant) override;
  void Afficher(const TGUID& AIdentifiant) override;
  void Masquer(const TGUID& AIdentifiant) override;
  void SetChangeTitre(const TGUID& AIdentifiant, const String& ATexte) override;
  void SetTexteInfo(const TGUID& AIdentifiant, const String& ATexte) override;
  void SetValeur(const TGUID& AIdentifiant, int32_t AValeur) override;
  void SetValeurMin(const TGUID& AIdentifiant, int32_t AValeurMin) override;
  void SetValeurMax(const TGUID& AIdentifiant, int32_t AValeurMax) override;
  void SetOptions(const TGUID& AIdentifiant, TKzPatienceOptions AOptions) override;
  // True without a window.
  bool Interruption(const TGUID& AIdentifiant) override;
  void NettoyerInterruption(const TGUID& AIdentifiant) override;
  // (0, 0, 0, 0) without a window.
  TRect GetScreenRect(const TGUID& AIdentifiant) override;

  // Null when no window was made under the identifier.
  TKzMerePatience* Fenetre(const TGUID& AIdentifiant) const;
  bool EstAnnoncee(const TGUID& AIdentifiant) const {
    return FCreationsDifferees.contains(AIdentifiant);
  }

 private:
  // What a window announced but not made yet will need.
  struct TypeInfoCreationDiffereeMerePatience {
    TCustomForm* ProprietaireInit = nullptr;
    HWND HandleProprietaireInit = 0;
    IPtr<IDesactivateurFenetres> DesactivateurFenetres;
    TKzPatienceOptions Options;
    String Caption;
    String ChangeTitre;
    String TexteInfo;
    int32_t ValeurMin = 0;
    int32_t ValeurMax = 0;
    int32_t Valeur = 0;
    bool ChangeTitreModifie = false;
    bool TexteInfoModifie = false;
    bool ValeurMinModifiee = false;
    bool ValeurMaxModifiee = false;
    bool ValeurModifiee = false;
  };

  TypeInfoCreationDiffereeMerePatience CreerInfoCreationDifferee(TKzPatienceOptions AOptions,
                                                                 const String& ACaption);
  static TComponent* ProprietaireCreation(const TypeInfoCreationDiffereeMerePatience& AInfo);
  TypeInfoCreationDiffereeMerePatience* Annonce(const TGUID& AIdentifiant);

  bool FCreationDifferee;
  std::map<TGUID, TKzMerePatience*> FFenetres;
  std::map<TGUID, TypeInfoCreationDiffereeMerePatience> FCreationsDifferees;
};

// Progress objects backed by wait windows, made deferred or at once.
IPtr<IFabriqueProgression> CreerFabriqueProgression(bool ACreationDifferee);
// A progress object whose window exists at once, hidden until shown.
IPtr<IProgression> CreerProgressionPatience(TKzPatienceOptions AOptions, const String& ACaption);
