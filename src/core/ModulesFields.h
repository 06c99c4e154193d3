// Every field of the shared record, listed once: X(type, name, default...).
//
// The default is whatever follows the name, used as `type{default...}`, so a
// field without one starts as the type's empty value. Modules.h declares the
// fields from this table, Modules.cpp defines them, resets them and dumps
// them; adding a field is one line here and nothing else.
//
// Texts are UTF-8 std::string. Everything the game stores in them is ASCII
// (codes, flags, digit strings, links) or display text that goes straight to
// a label; the one operation that cares about 16-bit units, IntParseFast,
// decodes them itself.
//
// The groups follow the record's own layout: profile (wallet, settings, track
// position, missions), the current run, tuning constants, server and sharing
// settings, rewarded videos, online opponents, and the scene references that
// components register when they are created.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Label.h"

namespace td {

using TextList = std::vector<std::string>;
using FloatList = std::vector<float>;
using ObjectList = std::vector<ObjectHandle>;  // scene objects or templates
using ImageList = std::vector<ImageRef>;
using LabelRef = ComponentRef<Label>;
using SourceList = std::vector<ComponentRef<AudioSource>>;
using MissionsList = std::vector<ListMissionsClass>;
using ChallengeList = std::vector<ListChallengeClass>;

}  // namespace td

// clang-format off
#define TD_MODULES_FIELDS(X)                                                        \
    /* 1. Profile: wallet, stock and records */                                     \
    X(int, versionCode, 2)                                                          \
    X(int, totalKey, 10)                                                            \
    X(int, totalCoin, 0)                                                            \
    X(float, totalScore, 100.0f)                                                    \
    X(float, totalScoreNow, 0.0f)                                                   \
    X(int, totalSkis, 5)                                                            \
    X(int, totalScoreBooster, 0)                                                    \
    X(int, totalHeadStart, 0)                                                       \
    X(int, totalMysteryBox, 0)                                                      \
    X(std::string, codeHeroUse, "001")                                              \
    X(std::string, codeSkisUse, "001")                                              \
    X(std::string, codePetUse, "0")                                                 \
    X(TextList, listHeroUnlock, "001")                                              \
    X(TextList, listSkisUnlock, "001")                                              \
    X(TextList, listPetUnlock, "0")                                                 \
    X(int, levelUpgradePower, 0)                                                    \
    X(int, levelUpgradeMagnet, 0)                                                   \
    X(int, levelUpgradeRocket, 0)                                                   \
    X(int, levelUpgradeXPoint, 0)                                                   \
    X(int, levelUpgradeCable, 0)                                                    \
    X(int, levelUpgradeSkis, 0)                                                     \
    X(std::string, bonusFacebook, "No")                                             \
    X(int, coinMaxInvite, 5000)                                                     \
    X(std::string, gameGuide, "YES")                                                \
    X(int, bonusFirst, 0)                                                           \
    X(int, bonusWin, 0)                                                             \
    X(int, totalWin, 0)                                                             \
    X(int, winNow, 0)                                                               \
    X(int, loseNow, 0)                                                              \
    X(int, failNow, 0)                                                              \
    /* 2. Profile: settings and usage */                                            \
    X(int, indexLanguage, 0)                                                        \
    X(int, autoCheckLang, 1)                                                        \
    X(int, volumeBackground, 1)                                                     \
    X(int, volumeAction, 1)                                                         \
    X(int, reducedEffect, 0)                                                        \
    X(int, skyEffect, 0)                                                            \
    X(int, valueSensitivity, 60)                                                    \
    X(int, countryEnemy, 1)                                                         \
    X(int, curvedWorld, 1)                                                          \
    X(int, clickRate, 0)                                                            \
    X(int, totalUseGame, 0)                                                         \
    /* 3. Profile: stored track position */                                         \
    X(int, indexTypeTerrain, 0)                                                     \
    X(int, indexRunTerrain, 0)                                                      \
    X(float, pointRunTerrain, 0.0f)                                                 \
    X(float, pointHeroTerrain, 0.0f)                                                \
    X(std::string, listCodeTerrain, "")                                             \
    /* 4. Profile: missions and challenges */                                       \
    X(std::string, dataMissionsUse, "")                                             \
    X(std::string, dataChallengeUse, "")                                            \
    X(std::string, dataMissionsNew, "")                                             \
    X(std::string, dataChallengeNew, "")                                            \
    X(std::string, dataMissionsOld, "")                                             \
    X(std::string, dataChallengeOld, "")                                            \
    X(bool, newMissions, false)                                                     \
    X(bool, newChallenge, false)                                                    \
    X(bool, autoGetMissions, true)                                                  \
    X(bool, autoGetChallenge, true)                                                 \
    X(int, indexItemMissions, 0)                                                    \
    X(int, totalItemMissions, 0)                                                    \
    X(int, runItemMissions, 0)                                                      \
    X(int, indexBonusMissions, 0)                                                   \
    X(int, totalBonusMissions, 0)                                                   \
    X(TextList, listTextRequire)                                                    \
    X(TextList, listTextColect)                                                     \
    X(int, indexBonusChallenge, 0)                                                  \
    X(int, totalBonusChallenge, 0)                                                  \
    /* 5. Current run */                                                            \
    X(StatusGame, statusGame, StatusGame::menu)                                     \
    X(float, speedGame, 0.78f)                                                      \
    X(float, speedAddMoreUse, 1.0f)                                                 \
    X(int, coinPlayer, 0)                                                           \
    X(float, scorePlayer, 0.0f)                                                     \
    X(int, xPointPlayer, 1)                                                         \
    X(int, numberXpoint, 1)                                                         \
    X(int, timeSaveMe, 0)                                                           \
    X(int, timePlayer, 0)                                                           \
    X(bool, useSkis, false)                                                         \
    X(bool, usePower, false)                                                        \
    X(bool, useMagnet, false)                                                       \
    X(bool, useRocket, false)                                                       \
    X(bool, useJumper, false)                                                       \
    X(bool, useXPoint, false)                                                       \
    X(bool, useCable, false)                                                        \
    X(bool, useBonus, false)                                                        \
    X(bool, allowUseHoverbike, true)                                                \
    X(bool, startBonusRoad, false)                                                  \
    X(int, distanceEnemy, 1)                                                        \
    X(bool, showScorePlay, false)                                                   \
    X(bool, autoTapPlay, false)                                                     \
    X(std::string, nextPageOpenBox, "ShowAchievement")                              \
    X(bool, runAffterDownBonus, false)                                              \
    X(bool, runGameOverEffect, false)                                               \
    X(bool, getPointFirst, false)                                                   \
    X(int, oldTypeMessage, 2)                                                       \
    X(float, pitchCoin, 0.95f)                                                      \
    X(float, oldTime, 0.0f)                                                         \
    X(float, oldTimePlayCoin, 0.0f)                                                 \
    X(ObjectHandle, mainCharacter)                                                  \
    X(ObjectHandle, petFlyGame)                                                     \
    X(ObjectHandle, bossFlyGame)                                                    \
    /* 6. Tuning constants */                                                       \
    X(float, maxSpeedGame, 1.5f)                                                    \
    X(float, moreSpeedAni, 0.0f)                                                    \
    X(float, maxSpeedAni, 1.75f)                                                    \
    X(Vec2, timeUseSkis, 10.0f, 12.0f)                                              \
    X(Vec2, timeUsePower, 5.0f, 10.0f)                                              \
    X(Vec2, timeUseMagnet, 5.0f, 10.0f)                                             \
    X(Vec2, timeUseRocket, 5.0f, 10.0f)                                             \
    X(Vec2, timeUseXPoint, 5.0f, 10.0f)                                             \
    X(Vec2, timeUseCable, 5.0f, 10.0f)                                              \
    X(float, timeAddPerLevel, 3.0f)                                                 \
    X(int, maxLevelItem, 10)                                                        \
    X(int, maxHoverboard, 9999)                                                     \
    X(int, maxHeadstart, 10)                                                        \
    X(int, maxScorebooster, 7)                                                      \
    X(int, timeFarEnemy, 5)                                                         \
    X(float, speedSlowCollider, 0.0f)                                               \
    X(float, speedAddUseRocket, 2.0f)                                               \
    X(float, rangeReborn, 100.0f)                                                   \
    X(float, rangeRunObj, 100.0f)                                                   \
    X(float, rangeShowCoin, 50.0f)                                                  \
    X(float, rangeTakeOff, 30.0f)                                                   \
    X(float, rangeHireBack, 10.0f)                                                  \
    X(float, timeShowChest, 1.5f)                                                   \
    X(float, maxPitchCoin, 0.95f)                                                   \
    X(float, minPitchCoin, 0.75f)                                                   \
    X(float, numChangePith, 0.04f)                                                  \
    X(Vec2, KTCScenes, 480.0f, 800.0f)                                              \
    X(Color, colorListLine, 0.92156863f, 0.92156863f, 0.92156863f, 1.0f)            \
    /* 7. Server and sharing settings */                                            \
    X(std::string, linkPost, "")                                                    \
    X(std::string, linkGet, "")                                                     \
    X(std::string, linkGetCountry, "")                                              \
    X(std::string, linkGetDataMultiplayer, "")                                      \
    X(std::string, linkGetMissions, "")                                             \
    X(std::string, linkGetChallenge, "")                                            \
    X(float, requestTime, 0.1f)                                                     \
    X(float, maxTime, 10.0f)                                                        \
    X(std::string, linkStoreGame, "?index=0")                                       \
    X(std::string, linkIconGame, "")                                                \
    X(std::string, linkChange, "")                                                  \
    X(std::string, codeHeroReward, "002")                                           \
    X(std::string, codeSkisReward, "002")                                           \
    /* 8. Rewarded videos */                                                        \
    X(std::string, itemBonusViewAds, "Skis")                                        \
    X(Vec2, numberSkisBonus, 1.0f, 3.0f)                                            \
    X(Vec2, numberKeyBonus, 1.0f, 2.0f)                                             \
    /* 9. Online opponents and duels */                                             \
    X(std::string, fbName, "Null")                                                  \
    X(std::string, fbLinkAvatar, "Null")                                            \
    X(ImageRef, fbMyAvatar)                                                         \
    X(ImageRef, fbEnemyAvatar)                                                      \
    X(TextList, fbAvatarEnemy)                                                      \
    X(TextList, fbNameEnemy)                                                        \
    X(FloatList, fbHighScore)                                                       \
    X(std::string, namePlayOnline, "")                                              \
    X(std::string, nameRoomOnline, "")                                              \
    X(TextList, listNamePlayer)                                                     \
    X(bool, startViewOnline, false)                                                 \
    /* 10. Scene references (absent until their owners register them) */          \
    X(ObjectList, listHeroUse)                                                      \
    X(ObjectList, listSkisUse)                                                      \
    X(ObjectList, listPetFlyUse)                                                    \
    X(ObjectList, listBossUse)                                                      \
    X(ObjectHandle, listResources)                                                  \
    X(ObjectHandle, poolTerrains)                                                   \
    X(ObjectHandle, poolOthers)                                                     \
    X(ImageList, listIconItem)                                                      \
    X(ImageList, listIconBonus)                                                     \
    X(MissionsList, listMissions)                                                   \
    X(ChallengeList, listChallenge)                                                 \
    X(ImageRef, iconHeadStart)                                                      \
    X(ImageRef, iconScoreBooster)                                                   \
    X(ImageRef, iconAvatarNull)                                                     \
    X(SourceList, audioSource)                                                      \
    X(AudioClipRef, audioBackgrond)                                                 \
    X(AudioClipRef, audioBonusText)                                                 \
    X(AudioClipRef, audioBrokenGlass)                                               \
    X(AudioClipRef, audioButton)                                                    \
    X(AudioClipRef, audioCable)                                                     \
    X(AudioClipRef, audioCollider)                                                  \
    X(AudioClipRef, audioColliderDie)                                               \
    X(AudioClipRef, audioEatBonusBox)                                               \
    X(AudioClipRef, audioOpenBox)                                                   \
    X(AudioClipRef, audioParColSkis)                                                \
    X(AudioClipRef, audioParReborn)                                                 \
    X(AudioClipRef, audioPoStart)                                                   \
    X(AudioClipRef, audioRoadBonus)                                                 \
    X(AudioClipRef, audioRocket)                                                    \
    X(AudioClipRef, audioShowMessage)                                               \
    X(AudioClipRef, audioSurprise)                                                  \
    X(AudioClipRef, audioSwipeDown)                                                 \
    X(AudioClipRef, audioSwipeMove)                                                 \
    X(AudioClipRef, audioSwipeUp)                                                   \
    X(AudioClipRef, audioTapPlay)                                                   \
    X(AudioClipRef, audioTrapoline)                                                 \
    X(AudioClipRef, audioUpSkis)                                                    \
    X(AudioClipRef, audioPoNear)                                                    \
    X(AudioClipRef, audioPoFar)                                                     \
    X(ObjectHandle, containMainGame)                                                \
    X(ObjectHandle, containHeroConstruct)                                           \
    X(ObjectHandle, containAchievement)                                             \
    X(ObjectHandle, containShopItem)                                                \
    X(ObjectHandle, containHighScore)                                               \
    X(ObjectHandle, containOpenBox)                                                 \
    X(LabelRef, textCoinPlay)                                                       \
    X(LabelRef, textScorePlay)                                                      \
    X(LabelRef, textXPointPlay)                                                     \
    X(LabelRef, textHighScore)                                                      \
    X(ObjectHandle, containMesItems)                                                \
    X(ObjectHandle, containButtonBuy)                                               \
    X(ObjectHandle, containEffectAddPoint)                                          \
    X(ObjectHandle, panelShowEatItemsLeft)                                          \
    X(ObjectHandle, panelShowEatItemsRight)                                         \
    X(ObjectHandle, panelEffectAddPoint)                                            \
    X(ObjectHandle, panelHighScoreNow)                                              \
    X(ObjectHandle, panelViewEnemy)                                                 \
    X(ObjectHandle, panelGameGuide)                                                 \
    X(ObjectHandle, panelMissions)                                                  \
    X(ObjectHandle, panelChallenge)                                                 \
    X(ObjectHandle, panelBonus)                                                     \
    X(ObjectHandle, panelCrackGlass)                                                \
    X(ObjectHandle, panelBGEffectBonus)                                             \
    X(ObjectHandle, panelTextEffectBonus)                                           \
    X(ObjectHandle, panelTextEffectWinLose)                                         \
    X(ObjectHandle, parentResultOnline)                                             \
    X(ObjectHandle, panelFakeCity)                                                  \
    X(ObjectHandle, mesSaveMeBox)                                                   \
    X(ObjectHandle, mesNotEnoughKey)                                                \
    X(ObjectHandle, bonusFirstBox)                                                  \
    X(ObjectHandle, resultOnlineBox)                                                \
    X(ObjectHandle, itemShoeLeft)                                                   \
    X(ObjectHandle, itemShoeRight)                                                  \
    X(ObjectHandle, itemMagnet)                                                     \
    X(ObjectHandle, itemRocket)                                                     \
    X(ObjectHandle, itemCable)                                                      \
    X(ObjectHandle, parReborn)                                                      \
    X(ObjectHandle, parSkisCollider)                                                \
    X(ObjectHandle, parSpeedFly)                                                    \
    X(LabelRef, textDebug)                                                          \
    /* Kept here for the tutorial and the invitation text */                        \
    X(int, stepGuide, 0)                                                            \
    X(int, coinBonusInvite, 300)
// clang-format on
