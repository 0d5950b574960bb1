#pragma once

#include "core/UserInfoDTO.h"

#include <memory>

// Holds the signed-in member's profile for the screens that show it. It lives in memory only:
// after a launch the member centre loads the profile again.
class UserCenter
{
public:
    static UserCenter &defaultCenter();

    // Null when signed out or not yet loaded.
    std::shared_ptr<const UserInfoDTO> userInfoDTO() const { return m_userInfoDTO; }
    void setUserInfoDTO(std::shared_ptr<const UserInfoDTO> profile) { m_userInfoDTO = std::move(profile); }
    void clearUserInfo() { m_userInfoDTO.reset(); }

    // A telephone number is bound to the account (set from the profile reply).
    bool isBoundTel() const { return m_isBoundTel; }
    void setIsBoundTel(bool value) { m_isBoundTel = value; }

    // Carried for the screens; the cart badge itself reads Config's cartGoodsCount.
    int cartGoodsCount() const { return m_cartGoodsCount; }
    void setCartGoodsCount(int value) { m_cartGoodsCount = value; }

private:
    UserCenter() = default;

    std::shared_ptr<const UserInfoDTO> m_userInfoDTO;
    bool m_isBoundTel = false;
    int m_cartGoodsCount = 0;
};
