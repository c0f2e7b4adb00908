#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "relay/utilisateurs/Utilisateurs.h"

// The main server's user-database services that the relay calls: only the methods it uses, in a
// slot order this program and its test stand-ins share. Article numbers travel as Idents: each
// number is a type of its own, marshalled with the table it names, found in the database of the
// call's serialisation context. An answered Ident whose row has not reached the replica yet
// raises EExceptionArticleInexistant on reading.

enum class TNumeroServeurDonnees : uint32_t {};
enum class TNumeroUtilisateur : uint32_t {};
enum class TNumeroGroupeUtilisateurs : uint32_t {};
enum class TNumeroAffectationUtilisateur : uint32_t {};
enum class TNumeroServeurSecondaire : uint32_t {};

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroServeurDonnees>(
    IFournisseurSerialisateurs* AFournisseur);
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroUtilisateur>(
    IFournisseurSerialisateurs* AFournisseur);
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroGroupeUtilisateurs>(
    IFournisseurSerialisateurs* AFournisseur);
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroAffectationUtilisateur>(
    IFournisseurSerialisateurs* AFournisseur);
template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<TNumeroServeurSecondaire>(
    IFournisseurSerialisateurs* AFournisseur);

KZ_INTERFACE_INVOCABLE(IServiceServeurDonnees, "{BDA51CA6-C2B0-4474-AC85-D051EC15A47E}", IInterface,
                       (Creer, void, (Const, String, ANomSysteme), (Valeur, bool, ADevenirAdmin),
                        (Out, TNumeroServeurDonnees, ANumeroCree)));

KZ_INTERFACE_INVOCABLE(IServiceUtilisateur, "{962FC43B-DBEB-4C81-901F-C9CC16B65FCD}", IInterface,
                       (Creer, void, (Const, String, ACivilite), (Const, String, ANom),
                        (Const, String, APrenom), (Const, TypeLoginOffusque, ALogin),
                        (Const, TypeFonctionsUtilisateur, AFonctions),
                        (Out, TNumeroUtilisateur, ANumeroCree)),
                       (Supprimer, void, (Valeur, TNumeroUtilisateur, ANumeroUtilisateur)),
                       (CreerPremierSuperAdministrateur, void, (Const, String, ANom),
                        (Const, String, APrenom), (Const, TypeLoginOffusque, ALogin),
                        (Const, TypeMotDePasseOffusque, AMotDePasse)));

KZ_INTERFACE_INVOCABLE(IServiceAffectationUtilisateur, "{C6BA8A4C-97B3-4F82-9057-4BC9C5B9449B}",
                       IInterface,
                       (AffecterUtilisateurAuGroupe, void,
                        (Valeur, TNumeroServeurDonnees, ANumeroServeurDonnees),
                        (Valeur, TNumeroUtilisateur, ANumeroUtilisateur),
                        (Valeur, TNumeroGroupeUtilisateurs, ANumeroGroupe),
                        (Out, TNumeroAffectationUtilisateur, ANumeroCreeOuModifie)));
