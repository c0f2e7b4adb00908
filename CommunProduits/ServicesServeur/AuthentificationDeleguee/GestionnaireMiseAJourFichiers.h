#pragma once

#include <vector>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The keeper of local copies of files published on the network, which a product supplies; the
// settings of OpenID Connect, SAML and WS-Federation register their providers' documents with it
// and read the copies. Neither program of this system supplies one.

// Notices of a manager about one registered file.
class INotifMiseAJourFichier : public IInterface {
 public:
  static constexpr TGUID IID{"{8E642E84-F32A-4B35-A9CA-20B996D4CAE1}"};
  using Parent = IInterface;

  // The file's server answered; AAMettreAJour tells whether the copy changed.
  virtual void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) = 0;
  virtual void SurErreur(const TGUID& AIdentifiant, StringView AMessage) = 0;
};

// Nothing checks the documents' own signatures: the settings trust the copies because of how they
// were fetched. An implementation must therefore fetch only over https, verifying the server's
// certificate chain and host name, and never follow a redirection to plain http.
class IGestionnaireMiseAjourFichiers : public IInterface {
 public:
  static constexpr TGUID IID{"{57045A97-981D-487A-9356-2CFF3AB54B24}"};
  using Parent = IInterface;

  // Registers a file kept up to date under AIdentifiant; the settings pass two empty values and
  // the flags False and True, whose meaning is the implementation's.
  virtual void InscrireFichier(const TGUID& AIdentifiant, StringView ANomFichier,
                               StringView ADossier, StringView AValeur1, StringView AValeur2,
                               bool AIndicateur1, bool AIndicateur2) = 0;
  virtual void DesinscrireFichier(const TGUID& AIdentifiant) = 0;
  // The one address to fetch the file from.
  virtual void SetUrl(const TGUID& AIdentifiant, StringView AUrl) = 0;
  // No address: stop fetching.
  virtual void SetUrls(const TGUID& AIdentifiant, const std::vector<String>& AUrls) = 0;
  // The full path of the local copy; empty when there is none.
  virtual String GetCheminFichierLocal(const TGUID& AIdentifiant) = 0;
  // The sixth operation: its use is the implementation's; the settings never call it.
  virtual void OperationReservee() = 0;
  virtual void MettreAJourMaintenant(const TGUID& AIdentifiant) = 0;
  virtual void Abonner(INotifMiseAJourFichier* AAbonne) = 0;
  virtual void Desabonner(INotifMiseAJourFichier* AAbonne) = 0;
};

// What a settings object does with its manager's answers.
class TCibleNotificationsMiseAJour {
 public:
  virtual void SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) = 0;

 protected:
  ~TCibleNotificationsMiseAJour() = default;
};

// A settings object's subscriber: forwards the answers and ignores the errors. It holds its
// settings object without counting it, and is detached when that object goes, so that a manager
// keeping the subscriber longer reaches nothing.
class TAbonneNotificationsMiseAJour
    : public TImplemente<TObjetInterfacable, INotifMiseAJourFichier> {
 public:
  KZ_CLASSE(TAbonneNotificationsMiseAJour, TObjetInterfacable)

  explicit TAbonneNotificationsMiseAJour(TCibleNotificationsMiseAJour* ACible)
      : TImplemente(true), FCible(ACible) {}

  void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) override {
    if (FCible) FCible->SurReponseMiseAJour(AIdentifiant, AAMettreAJour);
  }
  void SurErreur(const TGUID&, StringView) override {}

  void Detacher() { FCible = nullptr; }

 private:
  TCibleNotificationsMiseAJour* FCible;
};

// What links one settings object to its manager: its subscriber, subscribed for the object's life
// when there is a manager, and the registration of its copies in the data folder.
class TLienGestionnaireMiseAJour {
 public:
  TLienGestionnaireMiseAJour(IPtr<IGestionnaireMiseAjourFichiers> AGestionnaire,
                             IPtr<IDossierSpecial> ADossiersSpeciaux,
                             TCibleNotificationsMiseAJour* ACible);
  ~TLienGestionnaireMiseAJour();
  TLienGestionnaireMiseAJour(const TLienGestionnaireMiseAJour&) = delete;
  TLienGestionnaireMiseAJour& operator=(const TLienGestionnaireMiseAJour&) = delete;

  // Null when the product gave none.
  IGestionnaireMiseAjourFichiers* Gestionnaire() const { return FGestionnaire.get(); }
  // Registers a copy named after AFormatNom and AIdNom, when the manager, the special folders and
  // a delegation identifier AIdNom are all there.
  void Inscrire(const TGUID& AIdentifiant, StringView AFormatNom, const TGUID& AIdNom) const;
  // Asks the manager to fetch from AUrl now, or to stop fetching for an empty one.
  void DemanderUrl(const TGUID& AIdentifiant, StringView AUrl) const;
  // The copy's path; empty without manager.
  String Chemin(const TGUID& AIdentifiant) const;
  // On an answer of the manager: ACheminCopie takes the copy's path again; whether the copy is to
  // be read (the first path known, or a changed copy).
  bool RelireChemin(const TGUID& AIdentifiant, bool AAMettreAJour, String& ACheminCopie) const;

 private:
  IPtr<IGestionnaireMiseAjourFichiers> FGestionnaire;
  IPtr<IDossierSpecial> FDossiersSpeciaux;
  IPtr<TAbonneNotificationsMiseAJour> FAbonne;
};
