#pragma once
// The two ad requests that play and loading screens make of the ad controller on the scene object
// "adds". A scene without that object, or without an ad controller on it, shows no ad: the request
// is skipped quietly, so a level plays the same with or without ads.
namespace common {

// The interstitial request: the rewarded network's interstitial if one is loaded, else the video
// network's default ad if it is ready.
void askInterstitial();
// The video-ad request: the video network's default ad if it is ready.
void askVideoAd();

}  // namespace common
