#pragma once

// Names of the notifications that travel between screens, exactly as every observer spells them.
namespace NotificationName {
inline constexpr char StopCarzyCountDown[] = "Stop_Carzy_CountDown";
inline constexpr char RefreshCarzyEndTime[] = "Refresh_CarzyEndTime";
inline constexpr char BecomeActive[] = "become_active";
inline constexpr char PayResult[] = "pay_result";
inline constexpr char WeChatLogin[] = "WeChat_logoin";
inline constexpr char WeiBoLogin[] = "WeiBo_logoin";
inline constexpr char ShareToWeChat[] = "share_to_WeChat";
inline constexpr char ShareToWeibo[] = "share_to_Weibo";
inline constexpr char SeletedFirstTab[] = "seleted_first_tab";
inline constexpr char RefreshMyViewControlHead[] = "refresh_MyViewControl_head";
inline constexpr char StarAPPToLogin[] = "StarAPP_To_Login";
inline constexpr char HomeRightBtn[] = "home_right_btn";
inline constexpr char HideDetailModelView[] = "hideDetailModelView";
inline constexpr char ImgClickNotification[] = "kImgClickNotification";
inline constexpr char PullDownUpdateComplete[] = "PullDownUpdate_Complete";
} // namespace NotificationName

// The payment services as "/pay" names them. "pay_result" carries the one whose payment
// succeeded in its user info under `key`, so that only a payment it holds is counted as made.
namespace PayType {
inline constexpr char key[] = "type";
inline constexpr char weChat[] = "weixinapp";
inline constexpr char alipay[] = "alipay";
inline constexpr char unionPay[] = "unionpay";
} // namespace PayType
