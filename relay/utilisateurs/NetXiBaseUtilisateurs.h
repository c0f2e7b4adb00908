#pragma once

#include <cassert>

#include "relay/base/NetBaseTrans.h"
#include "relay/utilisateurs/BaseXiUTI.h"

inline constexpr char16_t kMessageDecalage[] = u"décalage";
inline constexpr char16_t kMessageDecalageNombreArticles[] = u"décalage entre nombre d'articles";
// The marker that heads the server-state block of a table.
inline constexpr uint32_t kMarqueEtats = 0x01020304;
inline constexpr char16_t kMessageGenreSansTable[] = u"Article %s inexistant pour le genre";

// The persisted tables of the user database: they reach the other in-memory tables of the base to
// turn references into Idents and back, and head the server-state block that follows a
// user-database image in a stream.
class TNetXiBaseUtilisateurs : public TNetXiTrans {
 public:
  KZ_CLASSE(TNetXiBaseUtilisateurs, TNetXiTrans)

  // ABaseXi is the user database's in-memory base (not owned).
  TNetXiBaseUtilisateurs(IInfosNetBase* ABase, TXiClientServeur_* ATable, String ANom,
                         IPtr<ISerialisateurParametre> ASerialisateur, bool AChiffree,
                         TypeSensibiliteDonnees ASensibilite, TBaseXiUTI& ABaseXi)
      : TNetXiTrans(ABase, ATable, std::move(ANom), std::move(ASerialisateur),
                    IPtr<IChiffreurBase>(ATable->Chiffreur()), AChiffree, ASensibilite, &ABaseXi),
        FBaseUTI(ABaseXi) {}

  // The marker, then the in-memory table's article count (32-bit each).
  virtual void EcrireEtats(IFormatter& AFormateur);
  // "décalage" for another marker, "décalage entre nombre d'articles" for another count.
  virtual void LireEtats(IFormatter& AFormateur);

 protected:
  ~TNetXiBaseUtilisateurs() override = default;
  TBaseXiUTI& BaseUTI() const { return FBaseUTI; }

  // A reference to (or from) the article of ACible: 0 with the error gathered when it is missing.
  uint32_t NumeroDeIdent(TXiClientServeur_& ACible, uint32_t AIdent, IPtr<IResultat>& AErreur,
                         bool AObligatoire = true) {
    return ACible.ConvertirIdentEnNumero(AIdent, AObligatoire, Table(), AErreur);
  }
  uint32_t IdentDeNumero(TXiClientServeur_& ACible, uint32_t ANumero, IPtr<IResultat>& AErreur,
                         bool AObligatoire = true) {
    return TXiClientServeur_::ConvertirNumeroEnIdent(&ACible, ANumero, AObligatoire, Table(),
                                                     AErreur);
  }

  // A kind value with no table: the reference is 0 and this error, ANom in the message, is gathered.
  void ErreurGenreSansTable(IPtr<IResultat>& AErreur, StringView ANom, bool ALecture);

 private:
  TBaseXiUTI& FBaseUTI;
};

// A persisted table over in-memory records T stored as records TNet, each stored field in TNet's
// declaration order. Classes that read an older stored version implement ConvertirDepuisNet only:
// the base is written once its tables are current, so their ConvertirVersNet is never reached.
template <class T, class TNet>
class TNetXiBaseUtilisateursType : public TNetXiBaseUtilisateurs {
 public:
  KZ_CLASSE(TNetXiBaseUtilisateursType, TNetXiBaseUtilisateurs)

  TNetXiBaseUtilisateursType(IInfosNetBase* ABase, TXiClientServeur_* ATable, String ANom,
                             bool AChiffree, TypeSensibiliteDonnees ASensibilite,
                             TBaseXiUTI& ABaseXi)
      : TNetXiBaseUtilisateurs(ABase, ATable, std::move(ANom),
                               CreerSerialisateur<TNetXiBaseUtilisateursType, TNet>(), AChiffree,
                               ASensibilite, ABaseXi) {}

 protected:
  virtual void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TNet& ANet, T& AContenu) = 0;
  virtual void ConvertirVersNet(IPtr<IResultat>& AErreur, const T& AContenu, TNet& ANet) {
    (void)AErreur;
    (void)AContenu;
    (void)ANet;
    assert(!"an older stored version is never written");
  }

  IPtr<IResultat> ConvertirFichierVersMemoire(const void* AEnregistrement, void* AContenu,
                                              int32_t) override {
    IPtr<IResultat> erreur;
    ConvertirDepuisNet(erreur, *static_cast<const TNet*>(AEnregistrement),
                       *static_cast<T*>(AContenu));
    return erreur;
  }
  IPtr<IResultat> ConvertirMemoireVersFichier(const void* AContenu, void* AEnregistrement, int32_t,
                                              uint32_t) override {
    IPtr<IResultat> erreur;
    ConvertirVersNet(erreur, *static_cast<const T*>(AContenu),
                     *static_cast<TNet*>(AEnregistrement));
    return erreur;
  }
};
