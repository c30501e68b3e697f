#include "router/HWD15Utils.h"

THWD15ApiCache::THWD15ApiCache(const QString& AApiUrl, const QString& AResponseXml,
                               qint64 AUpdateTime)
    : FApiUrl(AApiUrl), FResponseXml(AResponseXml), FUpdateTime(AUpdateTime) {}

// An entry is live while no more than CacheTimeSec seconds have passed on the client's
// monotonic clock since it was written; setting the wall clock does not age it.
bool THWD15::CacheRead(const QString& AUrl, QString& varResponseXml) {
    const qint64 now = FClock();
    for (auto it = FApiCacheList.end(); it != FApiCacheList.begin();) {
        --it;
        if (it->ApiUrl() != AUrl) {
            continue;
        }
        if (now > it->UpdateTime() + qint64(FCacheTimeSec) * 1000) {
            it = FApiCacheList.erase(it);
            continue;
        }
        varResponseXml = it->ResponseXml();
        return true;
    }
    return false;
}

void THWD15::CacheWrite(const QString& AUrl, const QString& AResponseXml) {
    const qint64 now = FClock();
    for (auto it = FApiCacheList.rbegin(); it != FApiCacheList.rend(); ++it) {
        if (it->ApiUrl() == AUrl) {
            it->SetUpdateTime(now);
            it->SetResponseXml(AResponseXml);
            return;
        }
    }
    FApiCacheList.emplace_back(AUrl, AResponseXml, now);
}
